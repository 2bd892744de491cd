// Main program: start-up, numbering, allocation and the frequency loop.
namespace zk {}

int zelkora_main(int, char**) { return 0; }
