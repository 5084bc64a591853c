#include "app/cli.h"

int main(int argc, char** argv) { return dustrun::RunCommandLine(argc, argv); }
