#include "editor/app/LumoraApp.h"

int main(int argc, char** argv)
{
    auto* application = new LumoraApp();
    application->SetArguments(argc, argv);
    application->Run();
    delete application;
    return 0;
}
