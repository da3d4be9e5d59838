#include "frmrecord.h"

#include <QShowEvent>

namespace keyflow {

frmRecord::frmRecord(const Clock& clock, QWidget* parent)
    : QDialog(parent)
    , m_clock(clock)
{
}

void frmRecord::Activate() { }

void frmRecord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void frmRecord::cmdInc_Click(int) { }
void frmRecord::ShowRecordWeeks(const QString&) { }

} // namespace keyflow
