// The templates of test files: made once per name and key, copied whole for
// each test, never half-made, and made once when several processes ask at the
// same time.
#include "tests/support/filetemplate.h"

#include "tests/support/settle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace zv::test {
namespace {

// Environment variables through which the parent test hands its children the shared folder and the
// template's name.
const QString kChildFolder = QStringLiteral("ZV_TEMPLATE_CHILD_FOLDER");
const QString kChildName = QStringLiteral("ZV_TEMPLATE_CHILD_NAME");
constexpr int kChildren = 4;

// A missing file reads as empty, so waiting on a file's size can start before the file exists.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Appends, so writes add up: "a 1" and then " changed" give "a 1 changed", and each process that
// writes "x" to a shared file adds one byte to count.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QDir templates()
{
    return QDir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("filetemplates")));
}

// A name of the test's own, and its templates removed when the test ends.
class FileTemplate : public ::testing::Test
{
protected:
    // The wildcards are needed because a template's folder name holds a hash besides the name.
    ~FileTemplate() override
    {
        for (const QString& folder : templates().entryList({QStringLiteral("*") + name + QStringLiteral("*")},
                                                           QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(templates().filePath(folder)).removeRecursively();
    }

    // Copies A.TXT and B.TXT into a fresh folder; make() counts its runs.
    std::unique_ptr<QTemporaryDir> copy(const QByteArray& key)
    {
        // The caller owns the folder: its files go with the returned object, while the template
        // stays for the next copy.
        auto target = std::make_unique<QTemporaryDir>();
        copyFromTemplate(name, {QStringLiteral("A.TXT"), QStringLiteral("B.TXT")}, key, target->path(),
                         [&](const QString& folder) {
                             ++made;
                             // The content carries the key, so a copy shows which template it came
                             // from: key "2" gives "b 2" in B.TXT.
                             write(QDir(folder).filePath(QStringLiteral("A.TXT")), "a " + key);
                             write(QDir(folder).filePath(QStringLiteral("B.TXT")), "b " + key);
                         });
        return target;
    }

    // Templates outlive the process in the build tree, so a fixed name could find one from an
    // earlier run and made would stay 0.
    const QString name = QStringLiteral("selftest") + QUuid::createUuid().toString(QUuid::Id128);
    int made = 0;
};

TEST_F(FileTemplate, IsMadeOnceAndEachCopyIsTheTestsOwn)
{
    const auto first = copy("1");
    EXPECT_EQ(bytesOf(first->filePath(QStringLiteral("A.TXT"))), "a 1");
    EXPECT_EQ(bytesOf(first->filePath(QStringLiteral("B.TXT"))), "b 1");
    write(first->filePath(QStringLiteral("A.TXT")), " changed");

    const auto second = copy("1");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(bytesOf(second->filePath(QStringLiteral("A.TXT"))), "a 1") << "the first test's change stays its own";
    EXPECT_TRUE(QFileInfo(second->filePath(QStringLiteral("A.TXT"))).isWritable());
}

TEST_F(FileTemplate, AnotherKeyMakesItAnew)
{
    (void)copy("1");
    const auto other = copy("2");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(bytesOf(other->filePath(QStringLiteral("B.TXT"))), "b 2");
    // Going back to the first key must find its template still there, so made stays at 2.
    EXPECT_EQ(bytesOf(copy("1")->filePath(QStringLiteral("B.TXT"))), "b 1") << "both keys are kept";
    EXPECT_EQ(made, 2);
}

TEST_F(FileTemplate, AFailedOrHalfMakingLeavesNothingAndTheNextOneMakesIt)
{
    QTemporaryDir target;
    const QStringList files{QStringLiteral("A.TXT"), QStringLiteral("B.TXT")};
    EXPECT_THROW(copyFromTemplate(name, files, "1", target.path(),
                                  [](const QString&) { throw std::runtime_error("the script failed"); }),
                 std::runtime_error);
    // This make() returns normally with one of the two files, so the missing one has to be noticed
    // after it.
    EXPECT_THROW(copyFromTemplate(name, files, "1", target.path(),
                                  [](const QString& folder) { write(QDir(folder).filePath("A.TXT"), "a"); }),
                 std::runtime_error)
        << "B.TXT was not made";
    EXPECT_FALSE(QFileInfo::exists(target.filePath(QStringLiteral("A.TXT"))));
    EXPECT_TRUE(templates().entryList({QStringLiteral("*") + name + QStringLiteral("*")}, QDir::Dirs).isEmpty());

    EXPECT_EQ(bytesOf(copy("1")->filePath(QStringLiteral("A.TXT"))), "a 1");
    // The two failing calls have their own make() and do not count here; 1 shows that neither left
    // a template to be taken.
    EXPECT_EQ(made, 1);
}

// The child process of the next test: it says it has started, asks for the
// template, and its make() waits until every child has started, so that all
// of them ask while the first one makes it.
TEST(FileTemplateChild, CopiesTheTemplate)
{
    const QString folder = qEnvironmentVariable(qPrintable(kChildFolder));
    if (folder.isEmpty())
        GTEST_SKIP() << "run by FileTemplate.SeveralProcessesAtOnceMakeItOnce";
    const QDir shared(folder);
    // Written before the template is asked for: a child waiting on the lock could no longer report
    // its start, and the maker would wait for it until the timeout.
    write(shared.filePath(QStringLiteral("started")), "x");
    const QTemporaryDir target;
    copyFromTemplate(qEnvironmentVariable(qPrintable(kChildName)), {QStringLiteral("A.TXT")}, "1", target.path(),
                     [&](const QString& made) {
                         write(shared.filePath(QStringLiteral("made")), "x");
                         // Four children make four bytes. On a timeout the assertion leaves only
                         // this lambda, without writing A.TXT.
                         ASSERT_TRUE(
                             waitUntil([&] { return bytesOf(shared.filePath("started")).size() == kChildren; }));
                         write(QDir(made).filePath(QStringLiteral("A.TXT")), "a");
                     });
    EXPECT_EQ(bytesOf(target.filePath(QStringLiteral("A.TXT"))), "a");
}

TEST_F(FileTemplate, SeveralProcessesAtOnceMakeItOnce)
{
    const QTemporaryDir shared;
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < kChildren; ++i) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildFolder, shared.path());
        environment.insert(kChildName, name);
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::MergedChannels);
        // The children run this same program, filtered to the one child test, so the program part
        // of the template's hash is the same for all of them.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=FileTemplateChild.CopiesTheTemplate")});
        children.push_back(std::move(child));
    }
    for (const auto& child : children) {
        // All children are started before the first wait, since the maker needs every one of them
        // running. The minute allowed here is longer than the ten seconds the maker may wait.
        ASSERT_TRUE(child->waitForFinished(60000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
    }
    // A second maker would have appended its own byte, giving "xx".
    EXPECT_EQ(bytesOf(shared.filePath(QStringLiteral("made"))), "x") << "one process made it";
}

} // namespace
} // namespace zv::test
