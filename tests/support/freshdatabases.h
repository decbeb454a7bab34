#pragma once

#include <QString>

// The program's two databases as its first start as a server makes them:
// DATA.FDB and DOSYA.FDB from the schema archive of the home (ZELVANOR_HOME,
// or the shipped one), with the login state's password and character set.
// Made once per build for every test program (tests/support/filetemplate.h)
// and copied into each test's data folder, where the data module's start then
// finds them and creates nothing:
//
//   session::oturum().VeritabaniYolu = home.dataFolder();   // and the password
//   zv::test::copyFreshDatabases(home.dataFolder());
//   module->ServerModuHazirla(closedPort());
namespace zv::test {

// Copies fresh DATA.FDB and DOSYA.FDB into the folder (which holds neither).
void copyFreshDatabases(const QString& dataFolder);

} // namespace zv::test
