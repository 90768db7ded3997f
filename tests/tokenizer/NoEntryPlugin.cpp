// A loadable library without the plug-in entry function: the host must refuse it.
extern "C" __attribute__((visibility("default"))) int KestraneNotAPlugin() {
    return 1;
}
