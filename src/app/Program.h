#pragma once

#include <functional>

class App;

// The program: start-up, the hand-over to a running instance, the event loop and the exit
// code. prepare, when given, runs on the application object as soon as it is made, before
// anything is read (a test program slows the document readers down there).
int runProgram(int argc, char* argv[], const std::function<void(App&)>& prepare = {});
