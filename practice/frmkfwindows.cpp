// What the practice window opens over itself: the records and romaji windows, and the notices about
// the records, shown while the learner is choosing.
#include "frmkf.h"

#include "appinfo.h"
#include "drill.h"
#include "frmrecord.h"
#include "frmromaji.h"
#include "messages.h"
#include "notices.h"
#include "paths.h"
#include "savesequence.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopedValueRollback>
#include <QTimer>

#include <cmath>

namespace keyflow {

void frmKF::setNotices(Notices* notices)
{
    if (m_notices)
        disconnect(m_notices, nullptr, this, nullptr);
    m_notices = notices;
    if (m_notices) {
        connect(m_notices, &Notices::posted, this, &frmKF::tellNoticesSoon);
        tellNoticesSoon();
    }
}

void frmKF::tellNoticesSoon()
{
    // After the handler that posted it or ended the drill has returned.
    if (m_notices && !m_notices->isEmpty())
        QTimer::singleShot(0, this, &frmKF::TellNotices);
}

void frmKF::TellNotices()
{
    if (!m_notices || m_telling || m_save->saving() || SessionMode != ModeChoosing || !isVisible()
        || QApplication::activeModalWidget())
        return;
    const QScopedValueRollback telling(m_telling, true);
    const QString title = QString::fromLatin1(AppTitle);
    while (!m_notices->isEmpty() && SessionMode == ModeChoosing) {
        const Notices::Notice notice = m_notices->take();
        if (notice.isQuestion())
            notice.answered(m_messages.askChoice(this, notice.text, title, notice.yes, notice.no));
        else
            m_messages.show(this, notice.text, title);
    }
}

void frmKF::showOver(QDialog& window)
{
    window.setWindowModality(Qt::ApplicationModal);
    // Centred over this window, top edges level; both windows carry the same frame.
    const QRect outer = frameGeometry();
    const int frameWidth = outer.width() - width();
    const double difference = outer.width() - (window.width() + frameWidth);
    const int left = outer.x() + static_cast<int>(std::nearbyint(difference)) / 2;
    window.move(left, outer.y());
    window.exec();
}

void frmKF::cmdOpenFfmRecord_Click()
{
    {
        frmRecord record(m_clock, this);
        showOver(record);
    }
    Activate();
}

void frmKF::cmdRomaji_Click()
{
    {
        frmRomaji romaji(m_clock, m_cues, m_messages, DataRoot(), chkSound->isChecked(), this);
        showOver(romaji);
    }
    Activate();
}

} // namespace keyflow
