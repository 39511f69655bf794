// Every header of QtSerialPort includes this one first. The data library finds this
// copy before Qt's, so a rule that includes any QtSerialPort header, by any spelling
// (<QWidget>, <QtWidgets/QWidget>, <QtWidgets/qwidget.h>), does not compile.
#error "The data library (rules, data module, tables) uses no QtSerialPort header: move the code into a window, or pass plain values to the rule."
