#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Files that take long to make (a database created from its script) made once
// and copied for each test: every test still gets files of its own, as fresh
// as if it had made them.
//
// The made files are kept in the build tree (<program folder>/filetemplates/),
// shared by the processes of the test programs: ctest runs each test in a
// process of its own, several at once. A template's folder name holds a hash
// of the caller's key (what the files are made from: a script's bytes, the
// options) and of the build of the code that makes them, so a changed script or
// a new build never takes files made before:
// - TemplateScope::Program: the test program's file (path, size, time); for a
//   make() written in the test program itself. One template per program.
// - TemplateScope::Build: the project's libraries and the tests' support
//   library; for a make() that is their code (tests/support, the program's own
//   creation). One template for every program of the build; a program linked
//   before the libraries' last change keeps to a template of its own.
// The first process that needs a template makes it in a folder of its own and
// renames that into place (the others wait on a lock meanwhile, and never see
// half-made files); the templates of earlier builds under the name go then.
//
//   copyFromTemplate(QStringLiteral("orders"), {"DATA.FDB"}, scriptBytes, db.folder(),
//                    [](const QString& folder) { makeOrders(folder + "/DATA.FDB"); });
namespace zv::test {

enum class TemplateScope { Program, Build };

// Copies the files into the target folder (which must not hold them yet),
// from the template that make() fills on first use for this name and key;
// make() gets an empty folder and must leave each of the files in it. Throws
// std::runtime_error when the files cannot be made or copied.
void copyFromTemplate(const QString& name, const QStringList& files, const QByteArray& key, const QString& target,
                      const std::function<void(const QString& folder)>& make,
                      TemplateScope scope = TemplateScope::Program);

} // namespace zv::test
