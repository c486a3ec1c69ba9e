// A value read and written once is written the same way every later time, and keeps what it
// means (a lock stays a lock): cases the fuzz targets found.
#include <gtest/gtest.h>

#include "format/attach_extend.h"
#include "format/doc_options.h"
#include "format/section_voice.h"
#include "test_util.h"

using namespace nuo4;
using nuo4::test::All;
using nuo4::test::Utf8;

namespace {

enum TKind { kNote, kOption, kExtendList };

// The text written after reading AText ("" when it does not read).
std::u16string ReadAndWrite(TKind AKind, const std::u16string& AText) {
    int32_t End = -1;
    switch (AKind) {
        case kNote: {
            TNuo4VoiceSymbolPtr P;
            if (!ReadVoiceSymbol(AText, All(AText), P, End)) return u"";
            return VoiceSymbolToABCText(*P, false);
        }
        case kOption: {
            TrecNuo4ABCParseInfo_OptionItem Item;
            if (!ReadOptionItem(AText, All(AText), Item, true, End)) return u"";
            return Item.ToABCText();
        }
        case kExtendList: {
            TrecNuo4AttachExtendData D;
            if (!D.FromABCText(AText)) return u"";
            return D.ToABCText(true);
        }
    }
    return u"";
}

}  // namespace

TEST(WrittenForm, IsAFixedPointAfterTheFirstWrite) {
    struct {
        TKind Kind;
        std::u16string In, Written;
    } const Rows[] = {
        // A lock below the written precision keeps the smallest written step, not "0.000",
        // which reads back as automatic.
        {kNote, u"1{C:0.0004}", u"1{C:0.001}"},
        {kNote, u"1{C:-0.0004}", u"1{C:-0.001}"},
        {kNote, u"1{C:0.0006}", u"1{C:0.001}"},
        {kNote, u"1{C:1.5(0.0002,2)}", u"1{C:1.500(0.001,2.000,0,0,0,0,0)}"},
        // A value that writes as its default is left out the first time, not the second.
        {kOption, u"Arc = 2, 4, 25.2, 0.401", u"Arc = 2, 4, 25.2"},
        {kOption, u"Arc = 2, 4, 25.2, 0.401, 0.203", u"Arc = 2, 4, 25.2"},
        {kOption, u"Arc = 2, 4, 20.04", u"Arc = 2"},
        {kOption, u"Arc = 2, 4, 25.2, 0.5, 0.3", u"Arc = 2, 4, 25.2, 0.50, 0.30"},
        // So is a position that writes as zero.
        {kExtendList, u"{{0.001, 0.004, \\xe001}}", u"{{\\xe001}}"},
        {kExtendList, u"{{0.001, 1, \\xe001}}", u"{{0.00, 1.00, \\xe001}}"},
    };
    for (const auto& R : Rows) {
        const std::u16string W1 = ReadAndWrite(R.Kind, R.In);
        EXPECT_EQ(Utf8(W1), Utf8(R.Written)) << Utf8(R.In);
        EXPECT_EQ(Utf8(ReadAndWrite(R.Kind, W1)), Utf8(W1)) << Utf8(R.In);
    }
}

TEST(ExtendList, AnItemTextWithUnbalancedBracesDoesNotRead) {
    // Written back inside the item's braces it would end the item or the list elsewhere.
    struct {
        std::u16string Item;
        bool bReads;
    } const Rows[] = {
        {u"\\xe001", true},   {u"\\xe0{0}1", true}, {u"\\xe001}", false},
        {u"{\\xe001", false}, {u"}{", false},       {u"1, 2, a}{b", false},
    };
    for (const auto& R : Rows) {
        TrecNuo4AttachExtendDataItem I;
        EXPECT_EQ(I.FromABCText(R.Item, All(R.Item)), R.bReads) << Utf8(R.Item);
    }
}
