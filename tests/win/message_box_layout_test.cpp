// The size of a message box: wide enough for its text, its buttons and its caption.
#include <gtest/gtest.h>

#include "win/detail/message_box_layout.h"

namespace win::detail {
namespace {

int BoxWidth(const std::u16string& text, const std::u16string& caption) {
    return MessageBoxTemplate(text, caption, MB_OK).cx;
}

// Dialog units (7 pixels per 4): a wide (CJK) character of the title font is about 8, a Latin
// letter of its bold face about 5. One side of the title bar holds the window's icon or three
// buttons of about 16 pixels with their gaps (58 pixels); openbox centres the caption on the
// whole bar, so it needs that room on both sides (a 154-pixel box showed "quorvel" as "qu…vel",
// a 140-pixel one its 4-character caption cut to one character).
constexpr int kWideChar = 8;
constexpr int kLatinChar = 5;
constexpr int kTitleBarSide = 33;

int CaptionWidth(const std::u16string& caption) {
    int width = 0;
    for (char16_t ch : caption) {
        width += ch < 0x80 ? kLatinChar : kWideChar;
    }
    return width;
}

TEST(MessageBoxLayout, TheBoxIsWideEnoughForItsCaptionCentredBetweenTheTitleBarButtons) {
    // Each caption of a result box with the device's short text under it, and the program's
    // name, which boxes without a caption of their own carry over their shortest text.
    const std::u16string captions[][2] = {
        {u"修改失败", u"OK"}, {u"用戶名或密码错误", u"OK"},    {u"提示", u"OK"},
        {u"温馨提示", u"OK"}, {u"quorvel", u"设备ID不能为空"}, {u"quorvel", u"请先选择设备"},
    };
    for (const auto& [caption, text] : captions) {
        EXPECT_GE(BoxWidth(text, caption), CaptionWidth(caption) + 2 * kTitleBarSide)
            << "caption of " << caption.size() << " characters";
    }
}

TEST(MessageBoxLayout, ACaptionNarrowerThanTheTextLeavesTheBoxAsTheTextMakesIt) {
    const std::u16string text = u"IP已修改，请重启设备，设备将在一分钟后重新上线";
    EXPECT_EQ(BoxWidth(text, u"提示"), BoxWidth(text, u""));
    // The text and the button keep their places in a box that its caption widened.
    const DialogTemplate wide = MessageBoxTemplate(u"OK", u"用戶名或密码错误", MB_OK);
    const DialogTemplate narrow = MessageBoxTemplate(u"OK", u"", MB_OK);
    ASSERT_EQ(wide.controls.size(), narrow.controls.size());
    EXPECT_EQ(wide.controls[0].x, narrow.controls[0].x);
    EXPECT_EQ(wide.controls[1].x - narrow.controls[1].x, (wide.cx - narrow.cx) / 2)
        << "the button stays centred";
    EXPECT_EQ(wide.cy, narrow.cy);
}

}  // namespace
}  // namespace win::detail
