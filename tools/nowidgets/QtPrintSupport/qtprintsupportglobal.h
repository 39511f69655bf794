// Every header of QtPrintSupport includes this one first. The data library finds this
// copy before Qt's, so a rule that includes any QtPrintSupport header, by any spelling
// (<QWidget>, <QtWidgets/QWidget>, <QtWidgets/qwidget.h>), does not compile.
#error "The data library (rules, data module, tables) uses no QtPrintSupport header: move the code into a window, or pass plain values to the rule."
