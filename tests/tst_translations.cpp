// SPDX-License-Identifier: MIT
#include "editor/frmEditor.h"
#include "platform/DiskFiles.h"
#include "platform/Translations.h"
#include "tests/Fixtures.h"
#include "tests/Modals.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <utility>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// One text of a Linguist source: its context, the English source text and what the
// translator wrote (one form, or one per plural form).
struct Message {
    QString context;
    QString source;
    QStringList translations;
    bool unfinished = false;
};

// A translation is its text, or a numerusform element for each plural form.
void readTranslation(QXmlStreamReader& xml, Message& message) {
    message.unfinished =
        xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
    QString text;
    bool forms = false;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::EndElement) {
        if (xml.isStartElement()) {
            message.translations << xml.readElementText();
            forms = true;
        } else if (xml.isCharacters()) {
            text += xml.text();
        }
    }
    if (!forms) {
        message.translations << text;
    }
}

QList<Message> readMessages(const QString& tsFile) {
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            messages.append({context, {}, {}, false});
        } else if (xml.name() == QLatin1String("source")) {
            messages.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            readTranslation(xml, messages.last());
        }
    }
    return messages;
}

QString tsFile(const QString& language) {
    return QStringLiteral(TAVREL_SOURCE_DIR "/resources/translations/tavrel_%1.ts").arg(language);
}

// What a translation must keep of its source text for the program to stay right: every
// placeholder (a lost %1 drops a file name from a message), the one access key of a menu
// caption, and the line ends and padding around the text, which the output relies on.
QString shapeOf(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d|n)"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        found << it.next().captured();
    }
    found.sort();
    QString withoutDoubled = text;
    withoutDoubled.remove(QStringLiteral("&&"));
    const qsizetype keys = withoutDoubled.count(QLatin1Char('&'));
    const qsizetype lead =
        text.size() - QString(text).remove(QRegularExpression(QStringLiteral("^\\s+"))).size();
    const qsizetype trail =
        text.size() - QString(text).remove(QRegularExpression(QStringLiteral("\\s+$"))).size();
    return QStringLiteral("placeholders %1, access keys %2, leading %3, trailing %4")
        .arg(found.join(QLatin1Char(' ')), QString::number(keys), QString::number(lead),
             QString::number(trail)); // in one pass: the placeholders found hold "%1"
}

// The environment of a program started in the language lang (LANG, or the variables it
// names), as a user's shell would set it; "LANG=" leaves LANG empty, which is no locale.
QProcessEnvironment environmentFor(const QString& lang) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    // "de_DE.UTF-8" is LANG; "LC_ALL=C LANGUAGE=de" sets each variable named.
    if (!lang.contains(QLatin1Char('='))) {
        environment.insert(QStringLiteral("LANG"), lang);
    }
    for (const QString& assignment : lang.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (assignment.contains(QLatin1Char('='))) {
            environment.insert(assignment.section(QLatin1Char('='), 0, 0),
                               assignment.section(QLatin1Char('='), 1));
        }
    }
    return environment;
}

// Runs a program in the language lang (see environmentFor); dataHome, when given, holds its
// undo records and history.
ProgramRun run(const QString& program, const QString& lang, const QStringList& arguments,
               const QString& dataHome = {}) {
    QProcessEnvironment environment = environmentFor(lang);
    if (!dataHome.isEmpty()) {
        environment.insert(QString::fromLatin1(kDataHome), dataHome);
    }
    return runProgram(program, arguments, environment);
}

// The texts of the window a player sees first, in each language the tests know.
struct WindowTexts {
    QString title;
    QStringList menus;  // File, Load, Save, Exit, About
    QStringList labels; // Label1 (slot 1's title), Label2, Label9
    QString noSnapshot; // Save before any Load
    QString saved;
    QStringList unsaved; // the buttons of the question about unsaved values, sorted
};

WindowTexts expectedWindowTexts(QLocale::Language language) {
    if (language == QLocale::German) {
        return {QStringLiteral("Tavrel Charakter-Editor"),
                {QStringLiteral("&Datei"), QStringLiteral("&Laden     "),
                 QStringLiteral("&Speichern"), QStringLiteral("&Beenden"), QStringLiteral("Ü&ber")},
                {QStringLiteral("Figur in Platz 1:"), QStringLiteral("Stärke:"),
                 QStringLiteral("HP im Kampf:")},
                QStringLiteral("Es ist kein Snapshot geladen, daher wurde nichts gespeichert.\n"
                               "Wählen Sie zuerst Datei, Laden."),
                QStringLiteral("Gespeichert!"),
                {QStringLiteral("Abbrechen"), QStringLiteral("Speichern"),
                 QStringLiteral("Verwerfen")}};
    }
    return {QStringLiteral("Tavrel Character Editor"),
            {QStringLiteral("&File"), QStringLiteral("&Load     "), QStringLiteral("&Save"),
             QStringLiteral("&Exit"), QStringLiteral("&About")},
            {QStringLiteral("Chara in Slot 1:"), QStringLiteral("Strength:"),
             QStringLiteral("HP in Battle:")},
            QStringLiteral("No snapshot is loaded, so nothing was saved.\n"
                           "Choose File, Load first."),
            QStringLiteral("Saved!"),
            {QStringLiteral("Cancel"), QStringLiteral("Discard"), QStringLiteral("Save")}};
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void everyTextIsTranslated();
    void translationsKeepTheShape_data();
    void translationsKeepTheShape();
    void windowSpeaksTheUsersLanguage();
    void programsSpeakTheUsersLanguage_data();
    void programsSpeakTheUsersLanguage();
    void languageAsGettextChoosesIt_data();
    void languageAsGettextChoosesIt();
    void scriptOutputIsTheSameInEveryLanguage();
};

// The sources as they are now, read by lupdate into a copy of each translation: a text of
// the program's own that no translation has yet shows as unfinished there.
void TestTranslations::everyTextIsTranslated() {
#ifdef Q_OS_WIN
    QSKIP("lupdate is the build machine's program, which a cross-built test cannot start; the "
          "sources are the same, and the Linux run checks their texts");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("tavrel_de.ts"));
    QVERIFY(QFile::copy(tsFile(QStringLiteral("de")), copy));
    // As the build's update_translations target runs it.
    QStringList arguments = QStringLiteral(TAVREL_LUPDATE_ARGUMENTS).split(QLatin1Char(','));
    arguments << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(TAVREL_LUPDATE), arguments);
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    const QList<Message> messages = readMessages(copy);
    QVERIFY(messages.size() > 100);
    QStringList untranslated;
    for (const Message& message : messages) {
        const bool empty = message.translations.isEmpty() ||
                           std::any_of(message.translations.begin(), message.translations.end(),
                                       [](const QString& text) { return text.isEmpty(); });
        if (message.unfinished || empty) {
            untranslated << message.context + QStringLiteral(": ") + message.source;
        }
    }
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("no German for these texts (add it to %1):\n%2")
                            .arg(QDir::toNativeSeparators(tsFile(QStringLiteral("de"))),
                                 untranslated.join(QLatin1Char('\n')))));
}

void TestTranslations::translationsKeepTheShape_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    const QList<Message> messages = readMessages(tsFile(QStringLiteral("de")));
    QVERIFY(!messages.isEmpty());
    for (const Message& message : messages) {
        for (const QString& translation : message.translations) {
            QTest::addRow("%s: %s -> %s", qPrintable(message.context),
                          qPrintable(message.source.left(40)), qPrintable(translation.left(40)))
                << message.source << translation;
        }
    }
}

void TestTranslations::translationsKeepTheShape() {
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QCOMPARE(shapeOf(translation), shapeOf(source));
}

// The window as the program starts it for the locale this test runs under (LANG): German
// under de_DE, and exactly the fixed English texts under C and English.
void TestTranslations::windowSpeaksTheUsersLanguage() {
    const auto translations = installTranslations(messagesLanguages());
    const WindowTexts expected = expectedWindowTexts(QLocale().language());
    DiskFiles disk;
    frmEditor window(disk);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), expected.title);
    QCOMPARE(window.findChild<QMenu*>(QStringLiteral("File"))->title(), expected.menus[0]);
    const QStringList commands{QStringLiteral("Load"), QStringLiteral("Save"),
                               QStringLiteral("Exit"), QStringLiteral("About")};
    for (int i = 0; i < commands.size(); ++i) {
        QCOMPARE(window.findChild<QAction*>(commands[i])->text(), expected.menus[i + 1]);
    }
    const QStringList labels{QStringLiteral("Label1"), QStringLiteral("Label2"),
                             QStringLiteral("Label9")};
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(window.findChild<QLabel*>(labels[i])->text(), expected.labels[i]);
    }

    Modals modals;
    modals.ok();
    window.Save();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("party.zst"));
    TAVREL_CHECK_WRITE(path, fixtureSnapshot());
    QVERIFY(window.loadFile(path));
    modals.ok();
    window.Save();
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 2);
    QCOMPARE(modals.seen[0].text, expected.noSnapshot);
    QCOMPARE(modals.seen[1].text, expected.saved);
    // The buttons the program names itself (to give each an access key) speak it too.
    window.setText(QStringLiteral("p1LVL"), QStringLiteral("42"));
    modals.answer([](QWidget* box) { Modals::click(box, QMessageBox::Cancel); });
    window.close();
    QVERIFY(modals.done());
    QCOMPARE(modals.seen.size(), 3);
    QCOMPARE(modals.seen[2].buttons, expected.unsaved);
}

void TestTranslations::programsSpeakTheUsersLanguage_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("told"); // the beginning of what it prints (out, then err)
    const QString cli = QStringLiteral(TAVREL_CLI);
    const QString editor = QStringLiteral(TAVREL_EDITOR);
    // In a folder that is there: Windows tells a missing folder (76) from a missing file.
    const QString missing = QDir::current().filePath(QStringLiteral("no-such-party.zst"));
    const QString german = QStringLiteral("de_DE.UTF-8");
    const QString c = QStringLiteral("C");
    QTest::newRow("cli help, German") << cli << german << QStringList{"--help"}
                                      << "Aufruf:\n  tavrel-cli show [--json] SNAPSHOT\n";
    QTest::newRow("cli help, C") << cli << c << QStringList{"--help"}
                                 << "Usage:\n  tavrel-cli show [--json] SNAPSHOT\n";
    QTest::newRow("cli help, English") << cli << "en_GB.UTF-8" << QStringList{"--help"}
                                       << "Usage:\n  tavrel-cli show [--json] SNAPSHOT\n";
    QTest::newRow("cli usage error, German")
        << cli << german << QStringList{"bogus"}
        << "tavrel-cli: unbekannter Befehl \"bogus\"\nWie es aufgerufen wird, zeigt "
           "tavrel-cli --help.\n";
    QTest::newRow("cli Qt's own error, German")
        << cli << german << QStringList{"--frob"} << "tavrel-cli: Unbekannte Option 'frob'.";
    QTest::newRow("cli file error, German")
        << cli << german << QStringList{"show", missing}
        << "Der Snapshot konnte nicht geladen werden.\nFehler 53: Datei nicht gefunden.\n";
    QTest::newRow("cli file error, C")
        << cli << c << QStringList{"show", missing}
        << "The snapshot could not be loaded.\nError 53: File not found.\n";
    QTest::newRow("editor help, German")
        << editor << german << QStringList{"--help"} << "Aufruf: tavrel-editor [OPTION]...";
    QTest::newRow("editor error, German")
        << editor << german << QStringList{"a", "b"}
        << "tavrel-editor: geben Sie höchstens einen Snapshot an\n";
    QTest::newRow("editor error, C")
        << editor << c << QStringList{"a", "b"} << "tavrel-editor: give at most one snapshot\n";
}

// The real programs, which choose their language from the environment as a user's shell
// sets it.
void TestTranslations::programsSpeakTheUsersLanguage() {
    QFETCH(QString, program);
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(QString, told);
    const ProgramRun printed = run(program, lang, arguments);
    QVERIFY2((printed.out + printed.err).startsWith(told), qPrintable(printed.out + printed.err));
}

// What scripts read does not change with the language: show's and history's JSON, with the
// fields' captions in English.
void TestTranslations::scriptOutputIsTheSameInEveryLanguage() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("party.zst"));
    TAVREL_CHECK_WRITE(path, fixtureSnapshot());
    const QString cli = QStringLiteral(TAVREL_CLI);
    QCOMPARE(run(cli, QStringLiteral("de_DE.UTF-8"), {"set", path, "p2LVL=42"}, dir.path()).status,
             0);
    for (const QString& command : {QStringLiteral("show"), QStringLiteral("history")}) {
        const QStringList arguments{command, QStringLiteral("--json"), path};
        const ProgramRun english = run(cli, QStringLiteral("C"), arguments, dir.path());
        const ProgramRun german = run(cli, QStringLiteral("de_DE.UTF-8"), arguments, dir.path());
        QCOMPARE(english.status, 0);
        QCOMPARE(german.out, english.out);
    }
    const ProgramRun history =
        run(cli, QStringLiteral("de_DE.UTF-8"), {"history", "--json", path}, dir.path());
    QVERIFY2(history.out.contains(QStringLiteral("\"Chara in Slot 2: LVL\"")),
             qPrintable(history.out));
}

// The language of the messages as gettext programs choose it, for each way a user's shell
// may set the variables, and where this machine can tell, as glibc's own ls chooses it.
void TestTranslations::languageAsGettextChoosesIt_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("german");
    // Where ls, which has no English catalogue, goes on to German: this program's source
    // texts are English, so English listed first is English.
    QTest::addColumn<bool>("asLs");
    const auto row = [](const char* lang, bool german, bool asLs = true) {
        QTest::newRow(lang) << QString::fromLatin1(lang) << german << asLs;
    };
    row("LANG=", false); // no locale at all is the C locale
    row("LANG= LANGUAGE=de", false);
    row("LANG=C LANGUAGE=de", false);
    row("LANG=POSIX LANGUAGE=de", false);
    row("LANG=C.UTF-8", false);
    row("LANG=C.UTF-8 LANGUAGE=de", true);
    row("LANG=C.UTF-8 LANGUAGE=de_AT", true);
    row("LANG=C.UTF-8 LANGUAGE=xx:de", true);
    row("LANG=C.UTF-8 LANGUAGE=C:de", false);
    row("LANG=C.UTF-8 LANGUAGE=en:de", false, false);
    row("LANG=de_DE.UTF-8", true);
    row("LANG=de_DE.UTF-8 LANGUAGE=en", false);
    row("LANG=de_DE.UTF-8 LC_MESSAGES=C", false);
    row("LANG=de_DE.UTF-8 LC_MESSAGES=C.UTF-8", false);
    row("LANG=de_DE.UTF-8 LC_MESSAGES=C.UTF-8 LANGUAGE=de", true);
    row("LANG=de_DE.UTF-8 LC_ALL=C", false);
    row("LANG=de_DE.UTF-8 LC_ALL=C LANGUAGE=de", false);
    row("LC_ALL=C.UTF-8 LANGUAGE=de", true);
    row("LC_ALL=C LC_MESSAGES=de_DE.UTF-8", false);
    row("LC_MESSAGES=de_DE.UTF-8", true);
}

void TestTranslations::languageAsGettextChoosesIt() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no LANGUAGE: its language is the user's display language");
#else
    QFETCH(QString, lang);
    QFETCH(bool, german);
    QFETCH(bool, asLs);
    const ProgramRun help = run(QStringLiteral(TAVREL_CLI), lang, {QStringLiteral("--help")});
    QVERIFY2(help.out.startsWith(german ? QLatin1String("Aufruf:") : QLatin1String("Usage:")),
             qPrintable(help.out.left(40)));
    // glibc takes a locale that is not installed for C, where this program goes by its name.
    static const QString installed = [] {
        QProcess locales;
        locales.start(QStringLiteral("locale"), {QStringLiteral("-a")});
        return locales.waitForFinished() ? QString::fromLocal8Bit(locales.readAllStandardOutput())
                                         : QString();
    }();
    const bool lsTells =
        QFile::exists(QStringLiteral("/usr/share/locale/de/LC_MESSAGES/coreutils.mo")) &&
        (!lang.contains(QLatin1String("de_DE")) || installed.contains(QLatin1String("de_DE.utf8")));
    if (!lsTells) {
        static bool said = false;
        if (!std::exchange(said, true)) {
            qInfo("ls cannot tell for rows that name de_DE.UTF-8 here: its German catalogue or "
                  "that locale is missing; only this program's choice is checked there");
        }
        return;
    }
    QProcess ls;
    ls.setProcessEnvironment(environmentFor(lang));
    ls.start(QStringLiteral("ls"), {QStringLiteral("--help")});
    QVERIFY(ls.waitForFinished());
    const bool lsGerman = ls.readAllStandardOutput().startsWith("Aufruf:");
    QCOMPARE(lsGerman, asLs ? german : !german);
#endif
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
