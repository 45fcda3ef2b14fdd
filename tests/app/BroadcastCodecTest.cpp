// Signals read as a receiver reads them, built on a private session bus that the test
// command starts with dbus-run-session.

#include "platform/app/BroadcastCodec.h"
#include "platform/app/Message.h"

#include "tests/app/RawBroadcast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32 kLanguageChanged = FourCC("LUUL");

// Reads a signal back the way the bus thread gets it: sealed, from its start.
bool ReadBack(sd_bus_message* signal, const std::vector<uint32>& accepted, BMessage* message)
{
    if (!signal || sd_bus_message_seal(signal, 1, 0) < 0 || sd_bus_message_rewind(signal, 1) < 0)
        return false;
    return BroadcastCodec::Read(signal, accepted, message);
}

class BroadcastCodecTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fRaw.IsConnected()) << "run under dbus-run-session"; }

    bool Reads(uint32 what, int32 intFields, size_t textBytes,
               const std::vector<uint32>& accepted = {kLanguageChanged})
    {
        sd_bus_message* signal = fRaw.Build(what, intFields, textBytes);
        BMessage message;
        const bool read = ReadBack(signal, accepted, &message);
        sd_bus_message_unref(signal);
        return read;
    }

    RawBroadcast fRaw;
};

TEST_F(BroadcastCodecTest, WhatAMessageCarriesArrivesWhole)
{
    BMessage sent(kLanguageChanged);
    sent.AddInt32("langid", 0x64657500);
    sent.AddString("s", "Grüße");
    sent.AddBool("b", true);
    sent.AddInt64("x", -5000000000LL);
    sent.AddDouble("d", 0.5);
    ASSERT_EQ(BroadcastCodec::CanTravel(sent), B_OK);
    sd_bus_message* signal = nullptr;
    ASSERT_GE(sd_bus_message_new_signal(fRaw.Bus(), &signal, BroadcastCodec::kPath,
                                        BroadcastCodec::kInterface, BroadcastCodec::kMember),
              0);
    ASSERT_GE(BroadcastCodec::Append(signal, sent), 0);
    BMessage received;
    EXPECT_TRUE(ReadBack(signal, {kLanguageChanged}, &received));
    sd_bus_message_unref(signal);
    EXPECT_EQ(received.Flatten(), sent.Flatten());
    EXPECT_FALSE(received.IsSourceRemote()) << "only the bus marks what it delivers";
}

TEST_F(BroadcastCodecTest, OnlyTheAcceptedCodesAreRead)
{
    EXPECT_TRUE(Reads(kLanguageChanged, 1, 0));
    EXPECT_TRUE(Reads(FourCC("STOP"), 1, 0, {kLanguageChanged, FourCC("STOP")}));
    EXPECT_FALSE(Reads(FourCC("_QRQ"), 0, 0));
    EXPECT_FALSE(Reads(FourCC("LULC"), 1, 0));
    EXPECT_FALSE(Reads(kLanguageChanged, 1, 0, {}));
}

// What the sender lets go and what the receiver takes must be the same: a message either
// travels whole or the sender hears that it cannot.
TEST_F(BroadcastCodecTest, SenderAndReceiverKeepToTheSameCaps)
{
    // "text" with its string's closing zero: 5 bytes beside the string itself.
    const size_t textAtCap = BroadcastCodec::kMaxBytes - 5;
    struct Case
    {
        int32 intFields;
        size_t textBytes;
        bool travels;
    };
    const Case cases[] = {
        {BroadcastCodec::kMaxFields, 0, true},
        {BroadcastCodec::kMaxFields + 1, 0, false},
        {0, textAtCap, true},
        {0, textAtCap + 1, false},
        {BroadcastCodec::kMaxFields - 1, textAtCap - 2000, true},
        {BroadcastCodec::kMaxFields, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.intFields) + " fields, " + std::to_string(c.textBytes) +
                     " bytes of text");
        EXPECT_EQ(Reads(kLanguageChanged, c.intFields, c.textBytes), c.travels);
        BMessage message(kLanguageChanged);
        for (int32 i = 0; i < c.intFields; ++i)
            message.AddInt32(("f" + std::to_string(i)).c_str(), i);
        if (c.textBytes > 0)
            message.AddString("text", std::string(c.textBytes, 'x'));
        EXPECT_EQ(BroadcastCodec::CanTravel(message) == B_OK, c.travels);
    }
}

} // namespace
