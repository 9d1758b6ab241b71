#pragma once

// The name under which a standard form is known (form dictionary, layouts, the published "GloObjFormname").

#include <QString>

// The component name when it is the class name without its leading letter; otherwise the component name without
// a trailing "_" + number, unless that number begins with "0" (a second instance "frmX_2" is "frmX", a form
// named "frmX_01" keeps its name).
QString stdFormName(const QString &ComponentName, const QString &ClassName);
