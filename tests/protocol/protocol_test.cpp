#include "protocol/score_key.h"
#include "protocol/table_time.h"
#include "protocol/update_lists.h"

#include <gtest/gtest.h>

#include <optional>

namespace vastorim {
namespace {

// Expected keys computed independently: printf 'NAME\nSCORE' | openssl dgst -sha256 -hmac SECRET
TEST(ScoreKey, IsTheHmacOfNameLineFeedAndScoreInLowerCaseHex) {
    EXPECT_EQ(scoreKey("AB CD", 1234, "Jefe"),
              "649f125366187b0897846f8ac34ef43bfca55a335710f70c5514e59a6cef03e9");
    EXPECT_EQ(scoreKey("PLAYER", 1235, "development secret"),
              "92125e3dbcbd0b14521d2e91b09d9a31a03cf5a2c796d4b35e231214a31fcad8");
    EXPECT_NE(scoreKey("PLAYER", 1235, "another secret"), scoreKey("PLAYER", 1235, "Jefe"));
}

TEST(TableTime, OnlyARunOfDigitsIsATimeAndItShowsFromItsValue) {
    // The field and how it shows; nullptr: an empty place.
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "12:34"}, {"00123", "01:23"}, {"0", "00:00"},   {"754321", "7543:21"},
        {"", nullptr},     {"nan", nullptr},   {"inf", nullptr}, {"12.5", nullptr},
        {"-5", nullptr},   {"+5", nullptr},    {" 5", nullptr},  {"5\r", nullptr}};
    for (const auto& [field, shown] : cases) {
        const std::optional<TableTime> time = TableTime::read(field);
        ASSERT_EQ(time.has_value(), shown != nullptr) << '"' << field << '"';
        if (time) {
            EXPECT_EQ(time->text(), shown) << field;
        }
    }
    EXPECT_EQ(TableTime(8500).text(), "85:00");
}

TEST(TableTime, AnEntryIsBelowANewTimeOnlyWhenStrictlyLess) {
    EXPECT_TRUE(TableTime::read("1234")->below(1234.5));
    EXPECT_FALSE(TableTime::read("1235")->below(1234.5));
    EXPECT_FALSE(TableTime::read("3000")->below(3000.0)); // a tie keeps the older entry
    EXPECT_TRUE(TableTime::read("0002999")->below(3000.0));
    EXPECT_FALSE(TableTime::read("99999999999999999999999999")->below(2.1e8));
    EXPECT_EQ(TableTime::read("99999999999999999999999999")->text(), "999999999999999999999999:99");
}

TEST(UpdateSigning, DigestsAndBase64MatchTheirStandardsAndBase64IsReadStrictly) {
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64Decode("Zm8="), "fo");
    for (const char* text : {"Zm8", "Zm=8", "Z m8", "Zm8=\n", "Zm8*"}) {
        EXPECT_EQ(base64Decode(text), std::nullopt) << text;
    }
}

TEST(UpdateSigning, ASignatureHoldsForItsOwnKeyAndMessageAlone) {
    const SigningKey key = SigningKey::generate(), other = SigningKey::generate();
    const std::string signature = key.sign("11028\r\nEND\r\n");
    EXPECT_TRUE(signatureHolds(key.publicKey(), "11028\r\nEND\r\n", signature));
    EXPECT_FALSE(signatureHolds(key.publicKey(), "11029\r\nEND\r\n", signature));
    EXPECT_FALSE(signatureHolds(other.publicKey(), "11028\r\nEND\r\n", signature));
    EXPECT_FALSE(signatureHolds(key.publicKey(), "11028\r\nEND\r\n", signature.substr(4)));
    EXPECT_FALSE(signatureHolds("not a key", "11028\r\nEND\r\n", signature));
    EXPECT_EQ(SigningKey::fromPem(key.pem())->publicKey(), key.publicKey());
    EXPECT_FALSE(
        SigningKey::fromPem("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----"));
}

TEST(UpdateLists, ASignedListReadsBackWithItsHashesAndHoldsOnlyWhileUntouched) {
    const SigningKey key = SigningKey::generate();
    const std::string hex(64, 'a');
    const std::string text = signedList(
        {"graphics/a b.png", "c"}, {hashLine("graphics/a b.png", {hex, 3}), "other line"}, key);
    const ListFile list = readListFile(text);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"graphics/a b.png", "c"}));
    EXPECT_TRUE(list.ended);
    EXPECT_TRUE(listSignatureHolds(list, key.publicKey()));
    std::string problem;
    const auto hashes = readHashLines(list, problem);
    ASSERT_TRUE(hashes) << problem;
    EXPECT_EQ(hashes->size(), 1u);
    EXPECT_EQ(hashes->at("graphics/a b.png").size, 3u);

    std::string tampered = text;
    tampered[text.find("\r\nc\r\n") + 2] = 'd';
    EXPECT_FALSE(listSignatureHolds(readListFile(tampered), key.publicKey()));
    EXPECT_FALSE(
        listSignatureHolds(readListFile(text.substr(0, text.find("sig "))), key.publicKey()));
    for (const std::string& line :
         {"sha256 " + hex.substr(1) + " 3 a", "sha256 " + hex + " -3 a", "sha256 " + hex + " 3",
          "sha256 " + std::string(64, 'A') + " 3 a"}) {
        EXPECT_FALSE(readHashLines(readListFile("a\nEND\n" + line + "\n"), problem)) << line;
    }
    const std::string conflicting = "sha256 " + hex + " 3 a\nsha256 " + hex + " 4 a\n";
    EXPECT_FALSE(readHashLines(readListFile("a\nEND\n" + conflicting), problem));
}

TEST(UpdateLists, APathIsRelativePlainAndNotTheUpdatersOwn) {
    for (const char* path : {"vastorim", "patch.dat", "graphics/resource list.txt", "a/b/c.d",
                             "temporary/x", "graphics/client_inf.dat", "\xc3\xa9t\xc3\xa9.txt"}) {
        EXPECT_EQ(pathProblem(path), std::nullopt) << path;
    }
    const std::pair<const char*, const char*> refused[] = {
        {"", "an empty path"},
        {"/etc/passwd", "an absolute path"},
        {"a\\b", "a backslash"},
        {"a\x7f", "a control character"},
        {"c:x", "a drive letter"},
        {"a/../b", "an empty, \".\" or \"..\" segment"},
        {"a/", "an empty, \".\" or \"..\" segment"},
        {"GAME SETUP.TXT", "a name the updater keeps for itself"},
        {"~update/new/x", "a name the updater keeps for itself"},
    };
    for (const auto& [path, problem] : refused) {
        EXPECT_EQ(pathProblem(path), problem) << path;
    }
}

TEST(UpdateLists, AVersionIsASixteenBitWholeNumber) {
    const std::pair<const char*, std::optional<std::int16_t>> cases[] = {
        {"11026", 11026},        {" 7 ", 7},           {"-32768", -32768},
        {"32768", std::nullopt}, {"", std::nullopt},   {"1.5", std::nullopt},
        {"0x10", std::nullopt},  {"END", std::nullopt}};
    for (const auto& [line, version] : cases) {
        EXPECT_EQ(versionNumber(line), version) << line;
    }
}

} // namespace
} // namespace vastorim
