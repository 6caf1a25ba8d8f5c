// What a screen reader gets asking the edit box for the character, word,
// sentence or line at, before and after every offset of texts in every
// script, beside the toolkit's own line edit: every question is answered,
// every answer lies in the text around its offset, and where the line edit
// answers, the box answers the same.
//
// The line edit never returns from some of these questions (the word at the
// start of a Chinese text, the sentence at its end), so it is asked in a
// child process; one that spins on a question is stopped, the question is
// recorded as one it hangs on, and a new child goes on from the next.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLineEdit>
#include <QtTest>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "ui/qt/accessibility.h"
#include "ui/qt/edit_box.h"
#include "ui/testing/waits.h"

using namespace ui;

namespace {

enum class Ask { At, Before, After };

struct Question {
    QAccessible::TextBoundaryType type;
    Ask ask;
    int offset;
};

struct Answer {
    QString text;
    int start = -5;
    int end = -5;

    friend bool operator==(const Answer&, const Answer&) = default;
};

// Every kind, every direction, every offset from the caret (-2) and the end
// (-1) to one past the end.
std::vector<Question> Questions(int size) {
    std::vector<Question> questions;
    for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                            QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
        for (const Ask ask : {Ask::At, Ask::Before, Ask::After}) {
            for (int offset = -2; offset <= size + 1; ++offset)
                questions.push_back({type, ask, offset});
        }
    }
    return questions;
}

QString Describe(const Question& question) {
    static const char* const kinds[] = {"character", "word", "sentence", "paragraph", "line", "whole text"};
    static const char* const asks[] = {"at", "before", "after"};
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(kinds[question.type]), QLatin1String(asks[static_cast<int>(question.ask)]))
        .arg(question.offset);
}

QString Describe(const Answer& answer) {
    return QStringLiteral("\"%1\" %2..%3").arg(answer.text).arg(answer.start).arg(answer.end);
}

Answer AnswerOf(QAccessibleTextInterface* asked, const Question& question) {
    Answer answer;
    switch (question.ask) {
    case Ask::At:
        answer.text = asked->textAtOffset(question.offset, question.type, &answer.start, &answer.end);
        break;
    case Ask::Before:
        answer.text = asked->textBeforeOffset(question.offset, question.type, &answer.start, &answer.end);
        break;
    case Ask::After:
        answer.text = asked->textAfterOffset(question.offset, question.type, &answer.start, &answer.end);
        break;
    }
    return answer;
}

// The line edit's "nothing" comes in several forms (an empty text, a start of
// -1 before an end of 0); the box says it one way, -1 to -1.
Answer Normalised(Answer answer) {
    if (answer.text.isEmpty() || answer.start < 0)
        return {QString(), -1, -1};
    return answer;
}

// Processor time a process has had, in clock ticks.
long ProcessorTicks(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLong() + fields.at(12).toLong() : 0;
}

// Asks the line edit in child processes. A child that has spent this much
// processor time on one question is spinning: the line edit answers any of
// these in microseconds. Processor time, not time on the clock, so a busy
// machine does not make a slow answer look like a hang.
constexpr double kSpinningSeconds = 0.2;

struct Reference {
    std::vector<std::optional<Answer>> answers;  // nothing where it hangs
};

bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

void WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put <= 0)
            _exit(3);
        bytes += put;
        size -= static_cast<size_t>(put);
    }
}

Reference AskTheLineEdit(QAccessibleTextInterface* lineEdit, const std::vector<Question>& questions) {
    Reference reference;
    reference.answers.resize(questions.size());
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    size_t next = 0;
    while (next < questions.size()) {
        int channel[2];
        if (pipe(channel) != 0)
            qFatal("no pipe");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            for (size_t index = next; index < questions.size(); ++index) {
                const Answer answer = AnswerOf(lineEdit, questions[index]);
                const int header[3] = {answer.start, answer.end, static_cast<int>(answer.text.size())};
                WriteAll(channel[1], header, sizeof header);
                WriteAll(channel[1], answer.text.utf16(), sizeof(char16_t) * answer.text.size());
            }
            _exit(0);
        }
        close(channel[1]);
        long ticksAtLastAnswer = ProcessorTicks(child);
        QElapsedTimer sinceLastAnswer;
        sinceLastAnswer.start();
        bool spinning = false;
        while (next < questions.size()) {
            pollfd ready{channel[0], POLLIN, 0};
            if (poll(&ready, 1, 50) > 0) {
                int header[3];
                if (!ReadAll(channel[0], header, sizeof header))
                    break;
                Answer answer{QString(header[2], Qt::Uninitialized), header[0], header[1]};
                if (!ReadAll(channel[0], answer.text.data(), sizeof(char16_t) * header[2]))
                    break;
                reference.answers[next++] = answer;
                ticksAtLastAnswer = ProcessorTicks(child);
                sinceLastAnswer.restart();
                continue;
            }
            if (ProcessorTicks(child) - ticksAtLastAnswer >= kSpinningSeconds * ticksPerSecond) {
                spinning = true;
                break;
            }
            // A child that neither answers nor works has broken down.
            if (sinceLastAnswer.elapsed() > ui::testing::kWaitMs)
                qFatal("the line edit's process stopped answering at question %zu", next);
        }
        kill(child, SIGKILL);
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (spinning)
            ++next;  // recorded as a hang: no answer
        else if (next < questions.size())
            qFatal("the line edit's process ended at question %zu", next);
    }
    return reference;
}

// Where the answer must lie: in the text, as the text's own span, and at,
// before or after the offset asked for.
QString Unsound(const QString& text, int caret, const Question& question, const Answer& answer) {
    const int size = static_cast<int>(text.size());
    if (answer == Answer{QString(), -1, -1})
        return {};
    if (answer.start < 0 || answer.end <= answer.start || answer.end > size)
        return QStringLiteral("not a span of the text");
    if (answer.text != text.mid(answer.start, answer.end - answer.start))
        return QStringLiteral("not the text of its span");
    const int offset = question.offset == -2 ? caret : question.offset == -1 ? size : question.offset;
    if (offset < 0 || offset > size)
        return QStringLiteral("an answer to an offset outside the text");
    switch (question.ask) {
    case Ask::At:
        if (answer.start > offset || answer.end < offset || (answer.end == offset && offset < size))
            return QStringLiteral("does not hold the offset");
        break;
    case Ask::Before:
        if (answer.end > offset)
            return QStringLiteral("does not end before the offset");
        break;
    case Ask::After:
        if (answer.start < offset)
            return QStringLiteral("does not start after the offset");
        break;
    }
    return {};
}

}  // namespace

class AccessibleTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallAccessibility(); }
    void everyQuestionAtEveryOffset_data();
    void everyQuestionAtEveryOffset();
    void theStartOfAChineseText();
};

void AccessibleTextTest::everyQuestionAtEveryOffset_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::newRow("Chinese") << u"关键词优化"_qs << 0;
    QTest::newRow("starts with Chinese") << u"关键 seo tools"_qs << 0;
    QTest::newRow("ends with Chinese") << u"seo tools 关键词"_qs << 3;
    QTest::newRow("Chinese sentences") << u"关键词优化。软件测试！好吗？"_qs << 0;
    QTest::newRow("Chinese with full-width punctuation inside") << u"已点击：50，请明天再试"_qs << 5;
    QTest::newRow("Latin sentences") << u"Hello world. Second one, tools here!!"_qs << 8;
    QTest::newRow("ends in a letter") << u"hello world"_qs << 11;
    QTest::newRow("mixed scripts and digits") << u"北京网通-10 seo优化2026年"_qs << 4;
    QTest::newRow("Japanese") << u"ひらがなカタカナ漢字"_qs << 0;
    QTest::newRow("Hebrew") << u"שלום עולם."_qs << 0;
    QTest::newRow("Arabic") << u"مرحبا بالعالم"_qs << 13;
    QTest::newRow("right-to-left among Chinese") << u"关键 שלום مرحبا 优化"_qs << 0;
    QTest::newRow("emoji with modifiers") << u"👍🏽 ok 👨‍👩‍👧关"_qs << 0;
    QTest::newRow("combining marks") << u"e\u0301te\u0301 cafe\u0301"_qs << 0;
    QTest::newRow("punctuation only") << u"。，！…——"_qs << 0;
    QTest::newRow("spaces only") << u"   "_qs << 0;
    QTest::newRow("one Chinese character") << u"关"_qs << 0;
    QTest::newRow("one letter") << u"a"_qs << 1;
}

void AccessibleTextTest::everyQuestionAtEveryOffset() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QWidget window;
    auto* box = new EditBox(text, &window);
    box->setCursorPosition(caret);
    QLineEdit edit(text, &window);
    edit.setCursorPosition(caret);
    QAccessibleTextInterface* ours = QAccessible::queryAccessibleInterface(box)->textInterface();
    QAccessibleTextInterface* theirs = QAccessible::queryAccessibleInterface(&edit)->textInterface();
    QVERIFY(ours && theirs);

    const std::vector<Question> questions = Questions(static_cast<int>(text.size()));
    const Reference reference = AskTheLineEdit(theirs, questions);
    QStringList hangs;
    for (size_t index = 0; index < questions.size(); ++index) {
        const Question& question = questions[index];
        const Answer answer = AnswerOf(ours, question);
        const QString where = QStringLiteral("%1 in \"%2\" (caret at %3)").arg(Describe(question), text).arg(caret);
        const QString unsound = Unsound(text, caret, question, answer);
        QVERIFY2(unsound.isEmpty(), qPrintable(QStringLiteral("%1: %2, %3").arg(where, Describe(answer), unsound)));
        if (!reference.answers[index]) {
            hangs << QStringLiteral("%1: the line edit hangs; the box answers %2").arg(Describe(question), Describe(answer));
            continue;
        }
        const Answer expected = Normalised(*reference.answers[index]);
        QVERIFY2(answer == expected, qPrintable(QStringLiteral("%1: %2, the line edit %3")
                                                    .arg(where, Describe(answer), Describe(expected))));
    }
    for (const QString& hang : std::as_const(hangs))
        qInfo("%s", qPrintable(hang));
}

void AccessibleTextTest::theStartOfAChineseText() {
    // What a screen reader asks when the caret comes to the start of a
    // Chinese keyword (Home, Left onto the first character, Ctrl+Left): the
    // character and word there, and the program goes on answering.
    QWidget window;
    auto* box = new EditBox(u"关键词优化"_qs, &window);
    box->setCursorPosition(0);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
    int start = -5;
    int end = -5;
    QCOMPARE(text->textAtOffset(-2, QAccessible::CharBoundary, &start, &end), u"关"_qs);
    QCOMPARE(std::pair(start, end), std::pair(0, 1));
    // The finder breaks between any two Chinese characters, but none of the
    // breaks starts or ends a word: the word is the run, as at any other
    // offset of it.
    QCOMPARE(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), u"关键词优化"_qs);
    QCOMPARE(std::pair(start, end), std::pair(0, 5));
    QCOMPARE(text->textAtOffset(0, QAccessible::SentenceBoundary, &start, &end), u"关键词优化"_qs);
    QCOMPARE(text->textAfterOffset(0, QAccessible::CharBoundary, &start, &end), u"键"_qs);
    QCOMPARE(text->textBeforeOffset(0, QAccessible::WordBoundary, &start, &end), QString());
    QCOMPARE(std::pair(start, end), std::pair(-1, -1));
    QCOMPARE(text->textAtOffset(-1, QAccessible::SentenceBoundary, &start, &end), u"关键词优化"_qs);
}

QTEST_MAIN(AccessibleTextTest)
#include "accessible_text_test.moc"
