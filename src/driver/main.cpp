// Program entry of zelkora_solver.
int zelkora_main(int argc, char** argv);

int main(int argc, char** argv) { return zelkora_main(argc, argv); }
