/*
 * Generates a deterministic synthetic question bank and writes it through a BankBuilder: bank
 * metadata first, then an optional chapter of fixed-size sections, then chapters of mixed
 * sections, then a syllabus. One splitmix64 generator, seeded once per write, drives every random
 * choice, so each draw depends on all earlier ones and the order of calls fixes the output. Text
 * comes from joining random entries of fixed term, link and word tables. Each section builder
 * returns its JSON together with the number of questions it added, and SynthesizeBank balances
 * section kinds by those counts against fixed percentage shares.
 */
#include "synth.h"

#include "bank_builder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <array>

namespace {

// splitmix64: small, fast and the same on every platform, unlike the standard distributions.
class Rng {
public:
    // The whole generator state is this one 64-bit word, so equal seeds give equal sequences.
    explicit Rng(quint64 seed) : state_(seed) {}
    quint64 next() {
        // The state only ever steps by this fixed increment; the value returned is a scrambled
        // copy from two xor-shift-multiply rounds and a final xor-shift.
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Maps a draw onto lo..hi by remainder; for example range(4, 5) returns 4 plus the draw modulo
    // 2. Every call in this file passes hi not below lo.
    int range(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }  // inclusive
    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& a) {
        // Index into a fixed-size table taken from the same draw sequence.
        return a[next() % N];
    }

private:
    quint64 state_;
};

// Phrases that chinese() alternates with kLinks entries; every character here is one UTF-16 unit,
// which the length counting there relies on.
constexpr std::array<const char*, 48> kTerms{
    "阿莫西林",     "头孢曲松", "阿奇霉素",   "左氧氟沙星", "万古霉素",     "庆大霉素",
    "氟康唑",       "阿昔洛韦", "硝苯地平",   "氨氯地平",   "卡托普利",     "缬沙坦",
    "美托洛尔",     "胺碘酮",   "地高辛",     "呋塞米",     "阿托伐他汀",   "华法林",
    "阿司匹林",     "氯吡格雷", "二甲双胍",   "格列美脲",   "胰岛素",       "甲巯咪唑",
    "地西泮",       "苯妥英钠", "卡马西平",   "氟西汀",     "吗啡",         "布洛芬",
    "对乙酰氨基酚", "奥美拉唑", "肝功能不全", "肾功能不全", "妊娠期妇女",   "老年患者",
    "儿童",         "首过效应", "生物利用度", "半衰期",     "血药浓度",     "不良反应",
    "禁忌证",       "相互作用", "处方审核",   "药品说明书", "特殊管理药品", "用药交代"};

constexpr std::array<const char*, 16> kLinks{"的作用机制是",
                                             "最常见的不良反应是",
                                             "与",
                                             "合用时应注意",
                                             "属于",
                                             "的适应证包括",
                                             "应避免用于",
                                             "需要调整剂量的情况是",
                                             "的主要代谢途径是",
                                             "，",
                                             "；",
                                             "在",
                                             "中",
                                             "可导致",
                                             "的正确用法是",
                                             "的监测指标是"};

// Vocabulary for english(); ASCII only, as its fromLatin1 conversion requires.
constexpr std::array<const char*, 24> kEnglish{
    "the",     "patient",       "dose",     "tablet",    "should",          "be",      "taken",
    "with",    "food",          "renal",    "clearance", "reduced",         "adverse", "effects",
    "include", "nausea",        "and",      "dizziness", "contraindicated", "in",      "pregnancy",
    "plasma",  "concentration", "monitored"};

// Builds text of exactly target characters plus a closing full stop by appending term and link
// pairs until long enough and cutting off the excess, so the last term or link is often
// incomplete. Example: target 5 and a first pair of four plus two characters gives six, cut to
// five, and the full stop makes six.
QString chinese(Rng& rng, int minChars, int maxChars) {
    const int target = rng.range(minChars, maxChars);
    QString s;
    // size() counts UTF-16 units, which equal characters here because the tables hold no surrogate
    // pairs.
    while (s.size() < target) {
        s += QString::fromUtf8(rng.pick(kTerms));
        s += QString::fromUtf8(rng.pick(kLinks));
    }
    s.truncate(target);
    return s + QStringLiteral("。");
}

// A paragraph of minWords to maxWords table words joined by single spaces, with the full stop
// inside the closing tag.
QString english(Rng& rng, int minWords, int maxWords) {
    QStringList words;
    const int n = rng.range(minWords, maxWords);
    for (int i = 0; i < n; ++i)
        words << QString::fromLatin1(rng.pick(kEnglish));
    return QStringLiteral("<p>") + words.join(QLatin1Char(' ')) + QStringLiteral(".</p>");
}

// Returns `right` distinct letters from the first `options` capitals; a draw that repeats a chosen
// letter is discarded, so the loop ends only when right is at most options. Example: right 2 with
// draws C, C, A gives "CA", sorted to "AC".
QString letters(Rng& rng, int options, int right) {
    QString all;
    for (int i = 0; i < options; ++i)
        all += QChar(u'A' + i);
    QString chosen;
    while (chosen.size() < right) {
        const QChar c = all[rng.range(0, options - 1)];
        if (!chosen.contains(c))
            chosen += c;
    }
    // Sorting makes the answer string depend only on the set of letters, not on the order they
    // were drawn.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// One choice question with four or five option texts, an answer of one to maxRight letters among
// those options, and an explanation; maxRight 1 makes it single-answer. Elements of a braced list
// are evaluated in order, so the draws always run options, text, answer, explanation.
QJsonObject choice(Rng& rng, int maxRight) {
    const int options = rng.range(4, 5);
    QJsonArray list;
    for (int i = 0; i < options; ++i)
        list.append(chinese(rng, 4, 16));
    return {{QStringLiteral("text"), chinese(rng, 20, 80)},
            {QStringLiteral("options"), list},
            {QStringLiteral("answer"), letters(rng, options, rng.range(1, maxRight))},
            {QStringLiteral("explain"), chinese(rng, 30, 120)}};
}

// Short option texts for matching groups, three to ten characters before the full stop.
QJsonArray optionList(Rng& rng, int n) {
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(chinese(rng, 3, 10));
    return list;
}

// Each builder below makes one section entry of up to `budget` questions and reports how many
// answerable questions it holds.
using Section = std::pair<QJsonObject, int>;

// A flat list of min(budget, size) choice questions; kind 1 gets single answers and any other kind
// up to four. The object holds only the questions, and the caller adds kind and title.
Section choiceSection(Rng& rng, int kind, int budget, int size) {
    QJsonArray qs;
    const int n = std::min(budget, size);
    for (int i = 0; i < n; ++i)
        qs.append(choice(rng, kind == 1 ? 1 : 4));
    return {{{QStringLiteral("questions"), qs}}, n};
}

// n choice questions that share a stem supplied by the caller.
QJsonArray groupQuestions(Rng& rng, int n, int maxRight) {
    QJsonArray qs;
    for (int i = 0; i < n; ++i)
        qs.append(choice(rng, maxRight));
    return qs;
}

// At most twelve case groups of two to six questions, the last cut to what remains of the budget,
// each with a 100 to 300 character stem. Example: budget 5 and draws 4 then 3 give groups of 4 and
// 1, and used ends at 5.
Section caseSection(Rng& rng, int budget) {
    QJsonArray groups;
    int used = 0;
    while (used < budget && groups.size() < 12) {
        const int n = std::min(budget - used, rng.range(2, 6));
        const int draw = rng.range(0, 9);  // mostly 0 and 1, now and then not set
        // Draws 0 to 8 give draw % 2, five of them 0 and four 1; draw 9 gives a null value.
        const QJsonValue levelType = draw == 9 ? QJsonValue() : QJsonValue(draw % 2);
        groups.append(QJsonObject{{QStringLiteral("stem"), chinese(rng, 100, 300)},
                                  {QStringLiteral("level_type"), levelType},
                                  {QStringLiteral("questions"),
                                   groupQuestions(rng, n, levelType == QJsonValue(0) ? 1 : 3)}});
        used += n;
    }
    return {{{QStringLiteral("groups"), groups}}, used};
}

// Five shared short options and n questions whose answers are each a single letter from A to E.
QJsonObject matchingGroup(Rng& rng, int n) {
    const int options = 5;
    QJsonArray qs;
    for (int i = 0; i < n; ++i)
        qs.append(QJsonObject{{QStringLiteral("text"), chinese(rng, 10, 40)},
                              {QStringLiteral("answer"), letters(rng, options, 1)},
                              {QStringLiteral("explain"), chinese(rng, 20, 60)}});
    return {{QStringLiteral("options"), optionList(rng, options)},
            {QStringLiteral("questions"), qs}};
}

// A stem and n questions that carry text and explanation but no answer field.
QJsonObject writtenGroup(Rng& rng, int n) {
    QJsonArray qs;
    for (int i = 0; i < n; ++i)
        qs.append(QJsonObject{{QStringLiteral("text"), chinese(rng, 15, 50)},
                              {QStringLiteral("explain"), chinese(rng, 80, 200)}});
    return {{QStringLiteral("stem"), chinese(rng, 40, 120)}, {QStringLiteral("questions"), qs}};
}

// The caseSection loop with the group maker passed in: at most twelve groups of lo to hi
// questions, the last trimmed so that used never exceeds budget.
template <typename MakeGroup>
Section groupSection(Rng& rng, int budget, int lo, int hi, MakeGroup make) {
    QJsonArray groups;
    int used = 0;
    while (used < budget && groups.size() < 12) {
        const int n = std::min(budget - used, rng.range(lo, hi));
        groups.append(make(rng, n));
        used += n;
    }
    return {{{QStringLiteral("groups"), groups}}, used};
}

// At most six passages of 80 to 150 words, each with two or three questions holding one to three
// four-option single-answer items. The inner loop stops once the budget is used, so the last
// passage may have fewer questions and its last question fewer items; every passage still gets at
// least one item because the outer loop runs only while budget remains.
Section englishSection(Rng& rng, int budget) {
    QJsonArray passages;
    int used = 0;
    while (used < budget && passages.size() < 6) {
        QJsonArray questions;
        const int qn = rng.range(2, 3);
        for (int q = 0; q < qn && used < budget; ++q) {
            QJsonArray items;
            const int in = std::min(budget - used, rng.range(1, 3));
            for (int i = 0; i < in; ++i)
                items.append(QJsonObject{{QStringLiteral("text"), english(rng, 8, 20)},
                                         {QStringLiteral("answer_count"), 4},
                                         {QStringLiteral("answer"), letters(rng, 4, 1)},
                                         {QStringLiteral("explain"), chinese(rng, 20, 60)}});
            used += in;
            questions.append(QJsonObject{{QStringLiteral("text"), english(rng, 8, 16)},
                                         {QStringLiteral("items"), items}});
        }
        passages.append(QJsonObject{{QStringLiteral("text"), english(rng, 80, 150)},
                                    {QStringLiteral("questions"), questions}});
    }
    return {{{QStringLiteral("passages"), passages}}, used};
}

// Rows in a fixed pattern: twenty single-choice rows, five multi-choice rows, then one group each
// of kinds 3, 6, 7 and 8, every row tagged with its kind. add() trims each row to the budget left
// and skips it when none is left, so a budget of 22 gives twenty single rows and two multi rows;
// an ample budget gives 34 to 43 questions.
Section mixedSection(Rng& rng, int budget) {
    QJsonArray rows;
    int used = 0;
    auto add = [&](int kind, int n) {
        n = std::min(n, budget - used);
        if (n <= 0)
            return;
        QJsonObject row;
        if (kind == 1 || kind == 2) {
            row = choice(rng, kind == 1 ? 1 : 4);
            // A choice row holds one question whatever n was asked for.
            n = 1;
        } else if (kind == 6) {
            row = writtenGroup(rng, n);
        } else if (kind == 8) {
            row = matchingGroup(rng, n);
        } else {
            // Kinds 3 and 7 reach this branch; kind 3 questions take one answer, kind 7 up to
            // three.
            row = {{QStringLiteral("stem"), chinese(rng, 100, 300)},
                   {QStringLiteral("questions"), groupQuestions(rng, n, kind == 3 ? 1 : 3)}};
        }
        row.insert(QStringLiteral("kind"), kind);
        rows.append(row);
        used += n;
    };
    for (int i = 0; i < 20; ++i)
        add(1, 1);
    for (int i = 0; i < 5; ++i)
        add(2, 1);
    // The range arguments are drawn even when add() then skips the row, so the generator advances
    // the same way whether or not the budget ran out.
    add(3, rng.range(2, 5));
    add(6, rng.range(2, 3));
    add(7, rng.range(2, 5));
    add(8, rng.range(3, 5));
    return {{{QStringLiteral("rows"), rows}}, used};
}

// Fixed metadata: a title block, seven subject types, seven configs each linking a config id to a
// subject type and the section kind it is the default for, the two subjects whose keys a and b the
// chapters use, and four exam parts.
QJsonObject bankInfo() {
    const auto type = [](int id, const char* title) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("title"), QString::fromUtf8(title)}};
    };
    const auto config = [](int id, int typeId, int kind) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("subject_type"), typeId},
                           {QStringLiteral("default_for"), QJsonArray{kind}}};
    };
    const auto part = [](int typeId, const char* title, int real) {
        return QJsonObject{{QStringLiteral("subject_type_id"), typeId},
                           {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("real_type_id"), real}};
    };
    const auto subject = [](const char* key, const char* title) {
        return QJsonObject{{QStringLiteral("key"), QString::fromUtf8(key)},
                           {QStringLiteral("title"), QString::fromUtf8(title)}};
    };
    return {{QStringLiteral("kemu"),
             QJsonObject{{QStringLiteral("mz"), QStringLiteral("synth")},
                         {QStringLiteral("title"), QStringLiteral("合成题库")}}},
            {QStringLiteral("subject_types"),
             QJsonArray{type(1, "最佳选择题"), type(2, "多项选择题"), type(3, "综合分析选择题"),
                        type(4, "配伍选择题"), type(5, "简答题"), type(6, "英语阅读理解"),
                        type(7, "案例分析题")}},
            {QStringLiteral("configs"),
             QJsonArray{config(1, 1, 1), config(2, 2, 2), config(3, 3, 3), config(4, 4, 8),
                        config(5, 5, 6), config(6, 6, 9), config(7, 7, 7)}},
            {QStringLiteral("subjects"),
             QJsonArray{subject("a", "合成科目一"), subject("b", "合成科目二")}},
            {QStringLiteral("exam_parts"),
             QJsonArray{part(1, "单选题", 1), part(8, "共用备选答案", 98),
                        part(3, "共用题干单选题", 93), part(7, "案例分析题", 97)}}};
}

// Six units of four subunits of five leaves, 120 leaves in all; leaf titles carry all three
// numbers, for example 2.3.4, and each leaf text is one paragraph of 101 to 401 characters.
QJsonObject syllabus(Rng& rng) {
    QJsonArray top;
    for (int a = 1; a <= 6; ++a) {
        QJsonArray units;
        for (int b = 1; b <= 4; ++b) {
            QJsonArray leaves;
            for (int c = 1; c <= 5; ++c)
                leaves.append(QJsonObject{
                    {QStringLiteral("title"), QStringLiteral("细目 %1.%2.%3").arg(a).arg(b).arg(c)},
                    {QStringLiteral("text"),
                     QJsonArray{QStringLiteral("<p>") + chinese(rng, 100, 400) +
                                QStringLiteral("</p>")}}});
            units.append(
                QJsonObject{{QStringLiteral("title"), QStringLiteral("小单元 %1.%2").arg(a).arg(b)},
                            {QStringLiteral("children"), leaves}});
        }
        top.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("大单元 %1").arg(a)},
                               {QStringLiteral("children"), units}});
    }
    return {{QStringLiteral("nodes"), top}};
}

}  // namespace

void SynthesizeBank(const QString& outPath, int questions, quint64 seed,
                    const QList<int>& sizedSections) {
    // Shares of the answerable questions by section kind, as in a real bank.
    struct Share {
        int kind;
        int percent;
        int made = 0;
    };
    // Shares are compared only as the ratio made / percent; kind 4 has no builder of its own and
    // falls to the mixed builder through the switch's default.
    std::array<Share, 7> shares{{{1, 40}, {2, 10}, {3, 15}, {8, 12}, {9, 8}, {6, 5}, {4, 10}}};

    // The generator is seeded inside the write callback, so the generated content depends only on
    // seed, questions and sizedSections.
    WriteBankAtomically(outPath, [&](kv::Database&, BankBuilder& builder) {
        Rng rng(seed);
        builder.addBankInfo(bankInfo(), QStringLiteral("synth"));
        int chapterNo = 0;
        // These sections go in a chapter titled as chapter 0, ahead of the counted chapters; they
        // count toward neither `questions` nor the shares, but they consume draws, so adding them
        // changes every later chapter for the same seed.
        if (!sizedSections.isEmpty()) {
            QJsonArray sections;
            for (const int size : sizedSections) {
                // Budget and size are both `size`, so the section holds exactly that many
                // single-answer questions.
                QJsonObject section = choiceSection(rng, 1, size, size).first;
                section.insert(QStringLiteral("kind"), 1);
                section.insert(QStringLiteral("title"), QStringLiteral("%1题").arg(size));
                sections.append(section);
            }
            builder.addChapter(QJsonObject{{QStringLiteral("subject"), QStringLiteral("a")},
                                           {QStringLiteral("title"), QStringLiteral("第0章 大节")},
                                           {QStringLiteral("sections"), sections}},
                               QStringLiteral("synth sized sections"));
        }
        int made = 0;
        // Each pass makes one chapter of at most eight sections. Every builder caps its count at
        // the budget and adds at least one question while budget remains, so made ends exactly at
        // questions and the loop always finishes.
        while (made < questions) {
            QJsonArray sections;
            for (int s = 0; s < 8 && made < questions; ++s) {
                // The kind furthest behind its share comes next.
                Share* next = &shares[0];
                // Strict less-than keeps the earliest kind on ties, so the first section is kind 1
                // (all ratios start at 0); after, say, 80 single-choice questions (ratio 2) kind 2
                // at ratio 0 comes next, then kind 3, and so on down the table.
                for (Share& sh : shares)
                    if (double(sh.made) / sh.percent < double(next->made) / next->percent)
                        next = &sh;
                const int budget = questions - made;
                Section sec;
                switch (next->kind) {
                    case 1:
                    case 2:
                        // Single-choice sections ask for 60 to 100 questions and multi-choice ones
                        // for 20 to 40, both cut to the budget.
                        sec =
                            choiceSection(rng, next->kind, budget,
                                          next->kind == 1 ? rng.range(60, 100) : rng.range(20, 40));
                        break;
                    case 3:
                        sec = caseSection(rng, budget);
                        break;
                    case 8:
                        sec = groupSection(rng, budget, 2, 5, matchingGroup);
                        break;
                    case 6:
                        sec = groupSection(rng, budget, 2, 4, writtenGroup);
                        break;
                    case 9:
                        sec = englishSection(rng, budget);
                        break;
                    // Kind 4 arrives here and gets a mixed section.
                    default:
                        sec = mixedSection(rng, budget);
                        break;
                }
                QJsonObject section = sec.first;
                section.insert(QStringLiteral("kind"), next->kind);
                // Sections are numbered from 1 within their chapter; the random phrase is drawn
                // after the section body.
                section.insert(QStringLiteral("title"),
                               QStringLiteral("第%1节 ").arg(s + 1) + chinese(rng, 6, 14));
                sections.append(section);
                // The returned count, not the requested size, feeds both the kind's share and the
                // total.
                next->made += sec.second;
                made += sec.second;
            }
            ++chapterNo;
            const QJsonObject chapter{
                {QStringLiteral("subject"),
                 chapterNo % 2 ? QStringLiteral("a") : QStringLiteral("b")},
                {QStringLiteral("title"),
                 QStringLiteral("第%1章 ").arg(chapterNo) + chinese(rng, 6, 12)},
                {QStringLiteral("sections"), sections}};
            builder.addChapter(chapter, QStringLiteral("synth chapter %1").arg(chapterNo));
        }
        // The syllabus is drawn last, so its text changes whenever questions or sizedSections
        // change.
        builder.addSyllabus(syllabus(rng), QStringLiteral("synth syllabus"));
    });
}
