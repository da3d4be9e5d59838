// The fingerprint of a delivered file: its length and two sums of its bytes, as four-digit groups.
#include "fingerprint.h"

#include <QFile>

#include <fcntl.h>

#include <array>

namespace keyflow {

// Each group must fit four hexadecimal digits.
static_assert(FingerprintModulus > 0 && FingerprintModulus <= 0x10000);

namespace {
    // The last four uppercase hexadecimal digits of the number.
    QString group(qint64 value)
    {
        const QString hex = QStringLiteral("000") + QString::number(value, 16).toUpper();
        return hex.right(4);
    }

    // The fingerprint is defined with both sums reduced below the modulus after every byte. Reducing
    // is taking the remainder, so a piece summed at full width and reduced once gives the same
    // digits, without a test and a branch for every byte; the bytes may come in pieces of any size.
    class Sums {
    public:
        void add(const unsigned char* data, qsizetype size)
        {
            // Each byte's weight by its place among threes, counted from the file's first byte.
            std::array<quint64, 3> byPhase { 0, 0, 0 };
            qsizetype p = 0;
            for (; p < size && m_phase != 0; ++p)
                byPhase[static_cast<size_t>(nextPhase())] += data[p];
            for (; p + 3 <= size; p += 3) {
                byPhase[0] += data[p];
                byPhase[1] += data[p + 1];
                byPhase[2] += data[p + 2];
            }
            for (; p < size; ++p)
                byPhase[static_cast<size_t>(nextPhase())] += data[p];
            // A piece of up to 2^48 bytes: 255 * 251 times that stays far inside 64 bits.
            const quint64 plain = byPhase[0] + byPhase[1] + byPhase[2];
            const quint64 weighted = byPhase[0] * FingerprintWeights[0] + byPhase[1] * FingerprintWeights[1]
                + byPhase[2] * FingerprintWeights[2];
            m_plain = static_cast<qint32>((m_plain + plain) % FingerprintModulus);
            m_weighted = static_cast<qint32>((m_weighted + weighted) % FingerprintModulus);
            m_length += size;
        }

        QString fingerprint() const
        {
            // The length is kept at full width: a file of 2 GiB or more still gives its lowest four
            // digits, not a sign.
            return group(m_length) + u'-' + group(m_plain) + u'-' + group(m_weighted);
        }

    private:
        // The place of the next byte among threes; returns the current one.
        int nextPhase()
        {
            const int phase = m_phase;
            m_phase = m_phase == 2 ? 0 : m_phase + 1;
            return phase;
        }

        qint32 m_plain = 0;
        qint32 m_weighted = 0;
        qint64 m_length = 0;
        int m_phase = 0;
    };
} // namespace

QString FingerprintOf(const QByteArray& bytes)
{
    Sums sums;
    sums.add(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    return sums.fingerprint();
}

Outcome FileFingerprint(const QString& path, QString& fingerprint)
{
    fingerprint.clear();
    const auto fail = [](const QFile& file) {
        return Outcome::failure(
            file.error() == QFileDevice::OpenError && !file.exists() ? Fault::Missing : Fault::ReadOnly,
            file.errorString());
    };
    // Read in pieces into one small buffer: the program's peak memory does not grow by the file,
    // and the file is not kept in memory beside the copy the system caches (and maps later).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(file);
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_SEQUENTIAL);
    constexpr qsizetype PieceSize = qsizetype(64) * 1024;
    std::array<char, PieceSize> buffer;
    Sums sums;
    for (;;) {
        const qint64 got = file.read(buffer.data(), PieceSize);
        if (got < 0)
            return fail(file);
        if (got == 0)
            break;
        sums.add(reinterpret_cast<const unsigned char*>(buffer.data()), got);
    }
    fingerprint = sums.fingerprint();
    return {};
}

} // namespace keyflow
