// Help text and start-up banner (filled in with the command line).
namespace zk {}
