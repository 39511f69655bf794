#include "sales/ufrmcashboxsetting.h"

#include "core/data/dm.h"
#include "core/platform/printerport.h"
#include "core/platform/rawprinter.h"
#include "core/ui/fill.h"
#include "core/ui/prompt.h"
#include "core/ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCashBoxSetting* frmCashBoxSetting = nullptr;
static Windows::Register<TfrmCashBoxSetting> reg("frmCashBoxSetting", frmCashBoxSetting);

namespace {
const char* Section = "CashBoxSetting";
}

TfrmCashBoxSetting::TfrmCashBoxSetting(QWidget* parent) : WorkWindow(parent) {
    setObjectName("frmCashBoxSetting");
    setWindowTitle("钱箱设置");
    auto* layout = new QVBoxLayout(this);
    ckCashBoxAvaiable = new QCheckBox("启用结账时候开启钱箱钱箱", this);
    ckCashBoxAvaiable->setObjectName("ckCashBoxAvaiable");
    ckCashBoxAvaiable->setSizePolicy(QSizePolicy::Fixed,
                                     QSizePolicy::Fixed); // clicks land on the box or its text
    layout->addWidget(ckCashBoxAvaiable);
    auto* form = new QFormLayout;
    cbPort = new QComboBox(this);
    cbPort->setObjectName("cbPort");
    // The drawer of a receipt printer that only the print system serves opens
    // through the printer's queue; one on a port, through the device.
    cbPort->addItems(PrinterPort::portNames());
    Fill::printQueues(cbPort);
    cbPort->addItems(PrinterPort::devicesPresent());
    cbPort->setEditable(true);
    cbPort->setInsertPolicy(QComboBox::NoInsert);
    form->addRow("端口", cbPort);
    cbPrint = new QComboBox(this);
    cbPrint->setObjectName("cbPrint");
    cbPrint->addItems({"STAR系列兼容", "EPSON及POS58兼容"});
    form->addRow("打印机类型", cbPrint);
    layout->addLayout(form);
    layout->addLayout(OkCancelButtons(this, Button1, Button2, "Button1", "Button2"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    LoadSettings();
    m_shown = Keys();
}

void TfrmCashBoxSetting::LoadSettings() {
    const IniFile& ini = dm->RzRegIniFile1;
    ckCashBoxAvaiable->setChecked(ini.readBool(Section, "Avaiable", false));
    const QString port = PrinterPort::spelled(ini.readString(Section, "Port", "LPT1").trimmed());
    const int p = cbPort->findText(port);
    // A port, device or queue not offered now (LPT7, unplugged, the print
    // server down) is kept as it is set rather than silently becoming LPT1.
    if (p >= 0)
        cbPort->setCurrentIndex(p);
    else if (!port.isEmpty())
        cbPort->setEditText(port);
    else
        cbPort->setCurrentIndex(0);
    m_loadedPort = cbPort->currentText().trimmed();
    const int t = cbPrint->findText(ini.readString(Section, "PrinterType", "EPSON及POS58兼容"));
    cbPrint->setCurrentIndex(t >= 0 ? t : 0);
}

RecordEdit::Values TfrmCashBoxSetting::Keys() const {
    return {{"Avaiable", ckCashBoxAvaiable->isChecked()},
            {"Port", cbPort->currentText().trimmed()},
            {"PrinterType", cbPrint->currentText()}};
}

bool TfrmCashBoxSetting::SaveSettings() {
    // Another PC's change of a key not changed here stays.
    return RecordEdit::writeKeys(Section, m_shown, Keys()).isEmpty();
}

QString TfrmCashBoxSetting::PortRefusal() const {
    const QString port = cbPort->currentText().trimmed();
    if (port.isEmpty()) return "请选择钱箱端口";
    // The port as it was set stays whatever the print service does now, so
    // that the drawer can always be switched off.
    if (port == m_loadedPort) return {};
    // A plain file would be overwritten by each pulse, and no drawer opens.
    if (PrinterPort::isDevice(port)) return RawPrintJob::plainFileRefusal(port);
    return RawPrintJob::queueRefusal(port);
}

void TfrmCashBoxSetting::Button1Click() {
    const QString refusal = PortRefusal();
    if (!refusal.isEmpty()) {
        Prompt::message(refusal);
        cbPort->setFocus();
        return;
    }
    if (!SaveSettings()) return Prompt::error(dm->RzRegIniFile1.writeFailure());
    accept();
}

void TfrmCashBoxSetting::Button2Click() {
    reject();
}
