#include "fingerprint.h"

#include <QFile>

#include <fcntl.h>

#include <array>

namespace keyflow {

// One subtraction must bring every running sum back below the modulus, and each group must fit four
// hexadecimal digits.
static_assert(FingerprintModulus > 0 && FingerprintModulus <= 0x10000);
static_assert(FingerprintWeights[0] * 255 < FingerprintModulus && FingerprintWeights[1] * 255 < FingerprintModulus
    && FingerprintWeights[2] * 255 < FingerprintModulus);

namespace {
    // The last four uppercase hexadecimal digits of the number.
    QString group(qint64 value)
    {
        const QString hex = QStringLiteral("000") + QString::number(value, 16).toUpper();
        return hex.right(4);
    }

    // Both sums are reduced below the modulus after every byte, as the fingerprint is defined; the
    // bytes may come in pieces of any size.
    class Sums {
    public:
        void add(const unsigned char* data, qsizetype size)
        {
            for (qsizetype p = 0; p < size; ++p) {
                m_plain += data[p];
                if (m_plain >= FingerprintModulus)
                    m_plain -= FingerprintModulus;
                m_weighted += static_cast<qint32>(data[p]) * FingerprintWeights[static_cast<size_t>(m_phase)];
                if (m_weighted >= FingerprintModulus)
                    m_weighted -= FingerprintModulus;
                m_phase = m_phase == 2 ? 0 : m_phase + 1;
            }
            m_length += size;
        }

        QString fingerprint() const
        {
            // The length is kept at full width: a file of 2 GiB or more still gives its lowest four
            // digits, not a sign.
            return group(m_length) + u'-' + group(m_plain) + u'-' + group(m_weighted);
        }

    private:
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

QString FileFingerprint(const QString& path, QString* errorText)
{
    const auto fail = [errorText](const QFile& file) {
        if (errorText)
            *errorText = file.errorString();
        return QString();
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
    return sums.fingerprint();
}

} // namespace keyflow
