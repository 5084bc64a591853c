#pragma once
// The `dustrun` command line.
namespace dustrun {
int RunCommandLine(int argc, char** argv);
}
