#include "fingerprint.h"

#include <QFile>

#include <fcntl.h>

#include <algorithm>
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

    // Reducing a running sum below the modulus after every addition leaves exactly the remainder of
    // the whole sum, so the bytes are summed by their position modulo three (for the weights) and
    // reduced once at the end: the same groups at a fraction of the cost, and the bytes can come in
    // pieces of any size.
    // Adds the 48 bytes to their lanes; the bytes cannot overlap the lanes.
    void AddBlock(std::array<quint32, 48>& lanes, const unsigned char* __restrict bytes)
    {
        for (size_t i = 0; i < 48; ++i)
            lanes[i] += bytes[i];
    }

    class Sums {
    public:
        void add(const unsigned char* data, qsizetype size)
        {
            qsizetype p = 0;
            // Up to the next position that is a multiple of three.
            for (; p < size && m_phase != 0; ++p, m_phase = (m_phase + 1) % 3)
                m_sums[m_phase] += data[p];
            // Blocks of 48 bytes (three times sixteen), each byte summed in a lane of its own, which
            // the compiler does sixteen at a time; the lanes go to the sums before they could overflow.
            constexpr qsizetype Block = 48;
            constexpr qsizetype BlocksPerFlush = 65536;
            while (size - p >= Block) {
                std::array<quint32, Block> lanes {};
                const qsizetype blocks = std::min<qsizetype>((size - p) / Block, BlocksPerFlush);
                for (qsizetype b = 0; b < blocks; ++b, p += Block)
                    AddBlock(lanes, data + p);
                for (qsizetype i = 0; i < Block; ++i)
                    m_sums[static_cast<size_t>(i % 3)] += lanes[static_cast<size_t>(i)];
            }
            for (; p < size; ++p, m_phase = (m_phase + 1) % 3)
                m_sums[m_phase] += data[p];
            m_length += size;
        }

        QString fingerprint() const
        {
            const quint64 modulus = FingerprintModulus;
            const quint64 plain = (m_sums[0] + m_sums[1] + m_sums[2]) % modulus;
            quint64 weighted = 0;
            for (int k = 0; k < 3; ++k)
                weighted = (weighted + (m_sums[k] % modulus) * static_cast<quint64>(FingerprintWeights[k])) % modulus;
            // The length is kept at full width: a file of 2 GiB or more still gives its lowest four
            // digits, not a sign.
            return group(m_length) + u'-' + group(static_cast<qint64>(plain)) + u'-'
                + group(static_cast<qint64>(weighted));
        }

    private:
        std::array<quint64, 3> m_sums {};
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
