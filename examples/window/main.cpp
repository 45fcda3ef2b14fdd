// window-example: a small Lumora-aware program with a window. Its English texts are built
// in, its German ones lie beside it in "Lumora/Deutsch", and "File" and "Quit" come from
// the common dictionaries; the language menu, or a change in the settings tool, relabels
// the window at once.

#include "ExampleApp.h"

int main()
{
    ExampleApp application;
    application.Run();
    return 0;
}
