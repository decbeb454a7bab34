#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Files that take long to make (a database created from its script) made once
// and copied for each test: every test still gets files of its own, as fresh
// as if it had made them.
//
// The made files are kept for the test program's build, in a folder beside the
// program (<program folder>/filetemplates/<program>-<key>/), shared by its
// processes: ctest runs each test in a process of its own, several at once.
// The folder's name holds a hash of the caller's key (what the files are made
// from: a script's bytes, the options) and of the program file's path, size and
// time, so a changed script or a new build never takes files made before. The
// first process that needs them makes them in a folder of its own and renames
// that into place (the others wait on a lock meanwhile, and never see half-made
// files); the folders of the program's earlier builds are removed then.
//
//   copyFromTemplate(QStringLiteral("app-databases"), {"DATA.FDB"}, scriptBytes,
//                    home.dataFolder(), [](const QString& folder) { makeDatabases(folder); });
namespace zv::test {

// Copies the files into the target folder (which must not hold them yet),
// from the template that make() fills on first use for this key; make() gets
// an empty folder and must leave each of the files in it. Throws
// std::runtime_error when the files cannot be made or copied.
void copyFromTemplate(const QString& name, const QStringList& files, const QByteArray& key, const QString& target,
                      const std::function<void(const QString& folder)>& make);

} // namespace zv::test
