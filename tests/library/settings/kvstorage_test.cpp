#include "library/settings/kvstorage.h"

#include "tests/support/filebytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <stdexcept>

namespace {

using zv::settings::TKvStorage;
using zv::settings::TStoredValue;
using zv::test::writeFileBytes;

class KvStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.filePath(QStringLiteral("store.ini"));
        m_store.addStoredValue(QStringLiteral("Plain"), QStringLiteral("default"));
        m_store.addStoredValue(QStringLiteral("Secret"), QString(), true);
    }

    QTemporaryDir m_dir;
    QString m_path;
    TKvStorage m_store;
};

TEST(StoredValue, EnDeCryptComplementsEveryByte)
{
    EXPECT_EQ(TStoredValue::enDeCrypt("abc"), QByteArray("\x9E\x9D\x9C"));
    EXPECT_EQ(TStoredValue::enDeCrypt("\x9E\x9D\x9C"), QByteArray("abc"));
    EXPECT_EQ(TStoredValue::enDeCrypt(QByteArray()), QByteArray());
    EXPECT_EQ(TStoredValue::enDeCrypt(QByteArray("\x00\xFF\x7F", 3)), QByteArray("\xFF\x00\x80", 3));
    EXPECT_EQ(TStoredValue().displayName(3), QStringLiteral("Item 3"));
}

TEST_F(KvStorageTest, FileNameOpensAndOnlyRestoreRereads)
{
    writeFileBytes(m_path, "[KvStored]\r\nPlain=from file\r\n");
    m_store.setFileName(m_path);
    EXPECT_EQ(m_store.getStoredValue(u"Plain"), QStringLiteral("from file"));

    writeFileBytes(m_path, "[KvStored]\r\nPlain=changed\r\n");
    m_store.setFileName(m_path);
    EXPECT_EQ(m_store.getStoredValue(u"Plain"), QStringLiteral("from file")) << "same name reread the file";
    m_store.restoreValues();
    EXPECT_EQ(m_store.getStoredValue(u"Plain"), QStringLiteral("changed"));
}

TEST_F(KvStorageTest, InactiveStoreOpensNothingUntilActivated)
{
    writeFileBytes(m_path, "[KvStored]\r\nPlain=from file\r\n");
    m_store.setActive(false);
    m_store.setFileName(m_path);
    EXPECT_FALSE(m_store.isOpen());
    EXPECT_EQ(m_store.getStoredValue(u"Plain"), QStringLiteral("default"));
    EXPECT_THROW(m_store.saveValues(), std::logic_error);
    EXPECT_THROW(m_store.restoreValues(), std::logic_error);

    m_store.setActive(true);
    EXPECT_TRUE(m_store.isOpen());
    EXPECT_EQ(m_store.getStoredValue(u"Plain"), QStringLiteral("from file"));
}

TEST_F(KvStorageTest, EncodedValuesInTheClassicFormRead)
{
    // "abc" and "aşka" encoded, as the classic writer left them (a control byte
    // inside a value is kept).
    writeFileBytes(m_path, "[KvStored]\r\nSecret=\x9E\x9D\x9C\r\n");
    m_store.setFileName(m_path);
    EXPECT_EQ(m_store.getStoredValue(u"secret"), QStringLiteral("abc"));
    writeFileBytes(m_path, "[KvStored]\r\nSecret=\x9E\x01\x94\x9E\r\n");
    m_store.restoreValues();
    EXPECT_EQ(m_store.getStoredValue(u"SECRET"), QStringLiteral("aşka"));
}

TEST_F(KvStorageTest, RefusedWriteRaises)
{
    m_store.setFileName(m_dir.filePath(QStringLiteral("missing/store.ini")));
    EXPECT_TRUE(m_store.isOpen()) << "a missing file reads as all defaults";
    EXPECT_EQ(m_store.getStoredValue(u"Plain"), QStringLiteral("default"));
    EXPECT_THROW(m_store.saveValues(), zv::ini::IniError);
}

} // namespace
