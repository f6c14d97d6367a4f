/*
 * Process entry: passes the arguments to RunApplication and returns its result.
 */
#include "qt/Application.h"

int main(int argc, char** argv) { return bempo::RunApplication(argc, argv); }
