// The texts and titles of the practice window's advice.
#include "guidance.h"

#include <QStringList>

namespace keyflow {

namespace {
    // A line followed by the number of line breaks that end it.
    struct Line {
        // Points at a literal, which lives as long as the program, so nothing here owns or frees
        // it. The text must end in a null character, because the conversion is given no length.
        const char16_t* text;
        int breaks;
    };

    // Joins the lines in order and puts nothing between them except the breaks each one asks for,
    // so 0 lets the text end right after its last character. For example, { u"x", 2 } becomes x
    // followed by two CR LF pairs, which leaves one blank line before the next text.
    QString assemble(std::initializer_list<Line> lines)
    {
        QString text;
        for (const Line& line : lines) {
            text += QString::fromUtf16(line.text);
            for (int i = 0; i < line.breaks; ++i)
                text += QStringLiteral("\r\n");
        }
        return text;
    }
} // namespace

QString GuidanceText(Guidance which)
{
    // AboutTouchTyping leaves the switch for the return below it, which also serves a value that
    // matches no case, so every path returns a text.
    switch (which) {
    case Guidance::FingersOnFJ:
        return assemble({ { u"つまりＡＳＤＦＪＫＬはホームポジションのまま打てます", 0 } });
    case Guidance::ThumbAndLittleFinger:
        return assemble({ { u"スペースキーは親指で、改行キーは小指で打ちます", 2 } });
    case Guidance::WhyTouchTyping:
        return assemble({
            { u"　手のひらや手首を固定して、肩の力を抜いて、打てるからです", 2 },
            { u"　１本指で打つ場合、手を浮かせて移動させるので、", 1 },
            { u"肩の筋肉が緊張しています", 1 },
            { u"そのため長く打っていると肩こりを起こします", 1 },
            { u"視線の移動も頻繁になります", 1 },
        });
    case Guidance::AllTenFingers:
        return assemble({
            { u"そしてキーボードでなく画面を見て、入力内容を確認していることです", 2 },
            { u"画面を見ていれば、入力モードのカン違いや変換ミスはほとんどなくなります", 1 },
        });
    case Guidance::AboutTouchTyping:
        break;
    }
    return assemble({
        { u"欧米ではタッチタイプは当たり前の技術です。", 2 },
        { u"日本ではこの技術のできる人はほとんどいませんでした。", 2 },
        { u"しかし 2000年以降には、タッチタイプのできる日本人は、", 1 },
        { u"若い世代を中心に激増するでしょう。", 2 },
        { u"器用さは、練習して初めて身につくものです。", 1 },
        { u"生まれつき器用な人はいません。", 2 },
        { u"できるだけ早いうちに身につけておくことをお勧めします。", 2 },
        { u"10代20代なら、1日15分、30日で指とキーの対応を覚えられます。", 1 },
        { u"40代以降の方でもヤル気さえ若ければ覚えられます。", 1 },
        { u"パソコンが快適に使え、知的なイメージを与えます。", 2 },
        { u"指を器用に使うと脳が活性化されることが知られています。", 2 },
        { u"ピアニストは老いてもボケることがありません。", 1 },
        { u"ドイツの哲学者ロルベンは、「指は第２の脳，外に出た脳」と言ったそうです。", 2 },
        { u"タッチタイプは大きな恩恵をもたらします。", 1 },
    });
}

// A Guidance value added later gets the short name unless it is compared for here.
QString GuidanceTitle(Guidance which)
{
    // The prompt line's message carries the program's full name; the advice labels' the short one.
    return which == Guidance::AboutTouchTyping ? QStringLiteral("Keyflow.exeのメッセージ")
                                               : QStringLiteral("Keyflo.exeのメッセージ");
}

} // namespace keyflow
