// The save dialog: the suffix its filters give a bare name, and its question before a file
// is replaced, asked of the name that will be written.

#include "shell/SaveFileDialog.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QStringList kFilters{QStringLiteral("PNG pictures (*.png)"),
                           QStringLiteral("JPEG pictures (*.jpg *.jpeg)"),
                           QStringLiteral("All files (*)")};

// Always ".png" added, as a picture export adds it to a suffix it does not write.
QString addPng(const QString& chosen, const QString& /*filter*/) {
    return chosen.endsWith(QStringLiteral(".png")) ? chosen : chosen + QStringLiteral(".png");
}

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Answers the message box shown while it lives with the button, noting its text; none
// shown: not asked.
class BoxAnswer {
public:
    explicit BoxAnswer(QMessageBox::StandardButton button) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->button(button)->click();
            }
        });
        timer_.start(0);
    }

    std::optional<QString> text;

private:
    QTimer timer_;
};

} // namespace

TEST(SaveFileDialog, FiltersNameTheirSuffix) {
    EXPECT_EQ(filterSuffix(kFilters.at(0)), QStringLiteral("png"));
    EXPECT_EQ(filterSuffix(kFilters.at(1)), QStringLiteral("jpg"));
    EXPECT_EQ(filterSuffix(kFilters.at(2)), QString());
    EXPECT_EQ(filterSuffix(QStringLiteral("Puzzle documents (*.RezI *.zovi)")),
              QStringLiteral("RezI"));
}

// A name the writer will change is asked about as the name it becomes: an existing file of
// that name is replaced only on Yes, and the file of the name typed is never in question.
TEST(SaveFileDialog, ItAsksAboutTheNameThatWillBeWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString typed = QDir(dir.path()).filePath(QStringLiteral("sfx.tiff"));
    touch(typed);
    struct Case {
        bool finalExists;
        QMessageBox::StandardButton answer;
        bool accepted;
    };
    const Case cases[] = {
        {false, QMessageBox::No, true},
        {true, QMessageBox::No, false},
        {true, QMessageBox::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.finalExists << ' ' << c.answer);
        QFile::remove(typed + QStringLiteral(".png"));
        if (c.finalExists) {
            touch(typed + QStringLiteral(".png"));
        }
        SaveFileDialog dialog(nullptr, QStringLiteral("Export"), typed, kFilters, addPng);
        BoxAnswer answer(c.answer);
        dialog.accept();
        EXPECT_EQ(answer.text.has_value(), c.finalExists);
        if (answer.text) {
            EXPECT_TRUE(answer.text->startsWith(QStringLiteral("sfx.tiff.png already exists.")))
                << answer.text->toStdString();
        }
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        if (c.accepted) {
            EXPECT_EQ(dialog.finalFile(), typed + QStringLiteral(".png"));
        }
    }
}

// A bare name takes the picked filter's suffix in the dialog itself, so the dialog's own
// question covers it.
TEST(SaveFileDialog, ABareNameTakesThePickedFiltersSuffix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SaveFileDialog dialog(nullptr, QString(), QDir(dir.path()).filePath(QStringLiteral("shot")),
                          kFilters, nullptr);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("png"));
    EXPECT_EQ(dialog.selectedFiles().value(0),
              QDir(dir.path()).filePath(QStringLiteral("shot.png")));
    dialog.selectNameFilter(kFilters.at(1));
    emit dialog.filterSelected(kFilters.at(1));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("jpg"));
    emit dialog.filterSelected(kFilters.at(2));
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("jpg")) << "every file: the suffix stays";
}
