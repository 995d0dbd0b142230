/*
 * Hands the arguments to RunCommandLine and exits with its result.
 */
#include "app/cli/command_line.h"

int main(int argc, char** argv) {
  return orvex::RunCommandLine(argc, argv);
}
