// Ways into the document besides the open dialog: a file named on the
// command line, a file dropped on the window, and the recent files.

#include "document/recent_files.h"
#include "document_fixture.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace quarnel {
namespace {

class Opening : public test::Documents {
protected:
    Opening() {
        // Remembered files go to the test's own folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(Dir.File("einstellungen")));
    }
    QString Program(const char* name, const char* text) {
        return QString::fromStdString(Dir.Write(name, text));
    }
    // The editor keeps its own line ends; the lines are what counts here.
    QString Text() { return Window->Editor()->text().remove(QLatin1Char('\r')); }
    QMenu* Recent() { return Window->findChild<QMenu*>(QStringLiteral("RecentFilesMenu")); }
    // What the submenu shows when it opens.
    QStringList RecentEntries() {
        QMenu* menu = Recent();
        emit menu->aboutToShow();
        QStringList entries;
        for (QAction* action : menu->actions()) {
            entries << action->text();
        }
        return entries;
    }
};

TEST_F(Opening, StartFileFromTheCommandLine) {
    const QString file = Program("summe.txt", "lade 1\nend.\n");
    Window->OpenStartFile({QStringLiteral("quarnel32"), file});
    EXPECT_EQ(Text(), QStringLiteral("lade 1\nend.\n"));
    EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - ") + file);
    EXPECT_FALSE(Modified());

    // No argument: nothing happens; a missing file: told, nothing opened.
    Window->OpenStartFile({QStringLiteral("quarnel32")});
    EXPECT_EQ(Text(), QStringLiteral("lade 1\nend.\n"));
    Errors.clear();
    Window->OpenStartFile({QStringLiteral("quarnel32"), Path("fehlt.txt")});
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("fehlt.txt"))) << Errors[0].toStdString();
    EXPECT_EQ(Window->Editor()->text(), QString());
}

TEST_F(Opening, DroppedFileOpensAfterTheSaveQuestion) {
    const QString file = Program("gezogen.txt", "data 3\nend.\n");
    Type(QStringLiteral("lade 9"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = Window->Editor()->viewport()->rect().center();
    // Dragged over the editor, which leaves it to the window, and dropped.
    auto dropOnEditor = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window->Editor()->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(Text(), QStringLiteral("lade 9")); // no name inserted
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window.get(), &drop);
    };

    Answers = {QMessageBox::Cancel};
    dropOnEditor();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Questions.size() == 1; }, 5000));
    EXPECT_EQ(Text(), QStringLiteral("lade 9"));

    Answers = {QMessageBox::No};
    dropOnEditor();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Questions.size() == 2; }, 5000));
    EXPECT_EQ(Text(), QStringLiteral("data 3\nend.\n"));
    EXPECT_EQ(Window->Document().FileName(), file);
}

TEST_F(Opening, RecentFilesKeepTheNewestEightAndDropVanishedOnes) {
    ASSERT_NE(Recent(), nullptr);
    EXPECT_TRUE(RecentEntries().isEmpty()); // read from this test's own settings
    EXPECT_FALSE(Recent()->menuAction()->isEnabled());
    Window->Document().OpenFile(Program("p1.txt", "end."));
    // Enabled at once: a disabled submenu would never open to update itself.
    EXPECT_TRUE(Recent()->menuAction()->isEnabled());
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "p" + std::to_string(i) + ".txt";
        Window->Document().OpenFile(Program(name.c_str(), "end."));
    }
    Window->Document().OpenFile(Path("p3.txt")); // again: to the front
    const QStringList entries = RecentEntries();
    ASSERT_EQ(entries.size(), TRecentFiles::kMaxFiles);
    EXPECT_EQ(entries.first(), QStringLiteral("&1 p3.txt"));
    EXPECT_EQ(entries[1], QStringLiteral("&2 p9.txt"));
    EXPECT_FALSE(entries.join(QLatin1Char(' ')).contains(QStringLiteral("p1.txt")));

    // Chosen after it vanished: told, removed, nothing opened.
    QFile::remove(Path("p9.txt"));
    Recent()->actions()[1]->trigger();
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_TRUE(Errors.last().contains(QStringLiteral("p9.txt\u201C gibt es nicht mehr.")))
        << Errors.last().toStdString();
    EXPECT_EQ(Window->Document().FileName(), Path("p3.txt"));
    EXPECT_EQ(RecentEntries().size(), TRecentFiles::kMaxFiles - 1);

    // A listed file opens from the menu.
    Recent()->actions()[1]->trigger(); // now p8.txt
    EXPECT_EQ(Window->Document().FileName(), Path("p8.txt"));
}

TEST_F(Opening, RecentFilesOfTheSameNameAreToldApartByTheirFolders) {
    struct TCase {
        QStringList Paths;
        QStringList Labels;
    };
    const QString dash = QStringLiteral(" \u2014 ");
    const TCase cases[] = {
        {{"/schule/klasse7a/summe.txt", "/schule/klasse7b/summe.txt", "/schule/klasse7a/max.txt"},
         {"summe.txt" + dash + "klasse7a", "summe.txt" + dash + "klasse7b", "max.txt"}},
        // The nearest folders are the same: as many as it takes.
        {{"/schule/a/gruppe/summe.txt", "/schule/b/gruppe/summe.txt"},
         {"summe.txt" + dash + "a/gruppe", "summe.txt" + dash + "b/gruppe"}},
        // One path ends inside the other's: the whole of it, from the root.
        {{"/gruppe/summe.txt", "/b/gruppe/summe.txt", "/summe.txt"},
         {"summe.txt" + dash + "/gruppe", "summe.txt" + dash + "/b/gruppe",
          "summe.txt" + dash + "/"}},
        // Names differ only in case: two names.
        {{"/a/Summe.txt", "/b/summe.txt"}, {"Summe.txt", "summe.txt"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RecentFileLabels(c.Paths), c.Labels) << c.Paths.join(u' ').toStdString();
    }

    // In the menu, with the digit to choose by and the whole path in the tip.
    QDir().mkpath(Path("klasse7a"));
    QDir().mkpath(Path("klasse7b"));
    Window->Document().OpenFile(Program("klasse7a/summe.txt", "end."));
    Window->Document().OpenFile(Program("klasse7b/summe.txt", "end."));
    EXPECT_EQ(RecentEntries(), (QStringList{"&1 summe.txt" + dash + "klasse7b",
                                            "&2 summe.txt" + dash + "klasse7a"}));
    EXPECT_TRUE(Recent()->toolTipsVisible());
    EXPECT_EQ(Recent()->actions()[1]->toolTip(), Path("klasse7a/summe.txt"));
}

TEST_F(Opening, DamagedSettingsGiveAnEmptyList) {
    const QString conf = QString::fromStdString(Dir.File("einstellungen")) +
                         QStringLiteral("/Quarnel32/Quarnel32.conf");
    QDir().mkpath(QFileInfo(conf).path());
    QFile file(conf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xFE[General]\nRecentFiles=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\x01)\n[[[\n");
    file.close();
    EXPECT_TRUE(RecentEntries().isEmpty());
    Window->Document().OpenFile(Program("neu.txt", "end."));
    EXPECT_EQ(RecentEntries(), QStringList{QStringLiteral("&1 neu.txt")});
}

} // namespace
} // namespace quarnel
