#pragma once

// Qt's own texts (standard buttons, file and print dialogs, context menus) in German, as the rest of the user
// interface. Every program's main calls this once its application object exists.

// Loads Qt's German translation and installs it in the application; true when it is installed (also when it
// already was). False without an application or when the translation is not installed on this machine.
bool installGermanQtTranslation();
