// What the mail companion tells the user when the pictures could not be put into a new message
// for them, written once for both hosts. The texts are UTF-8; the Windows companion shows them
// through the wide message box, the Linux companion in a small window of its own. Both windows
// are captioned kNoticeCaption.
#pragma once

#include <string_view>

namespace kobanto::companion {

inline constexpr std::string_view kNoticeCaption = "Kobanto";

// The files could not be attached, but a new message is open (the mailto handler started) and
// the pictures are selected in a folder window.
inline constexpr std::string_view kDragIntoOpenMessage =
    "メールに画像を自動で添付できませんでした。画像はフォルダのウィンドウで選択してありますので、"
    "開いた新しいメッセージにドラッグして添付してください。";

// The files could not be attached and no new message could be opened (no mail program, or it
// could not be started); the pictures are selected in a folder window.
inline constexpr std::string_view kDragIntoYourMail =
    "メールソフトを開けませんでした。画像はフォルダのウィンドウで選択してありますので、"
    "お使いのメールの新しいメッセージにドラッグして添付してください。";

// As the two above, when no file manager could show the pictures selected and their folder was
// opened instead.
inline constexpr std::string_view kFolderOpenDragIntoOpenMessage =
    "メールに画像を自動で添付できませんでした。画像のあるフォルダを開きましたので、"
    "開いた新しいメッセージに画像をドラッグして添付してください。";
inline constexpr std::string_view kFolderOpenDragIntoYourMail =
    "メールソフトを開けませんでした。画像のあるフォルダを開きましたので、"
    "お使いのメールの新しいメッセージに画像をドラッグして添付してください。";

// Neither could the files be attached nor could a folder window be shown. Followed by a line
// break and the folder, so that the user can find the pictures.
inline constexpr std::string_view kPicturesAreIn =
    "メールに画像を添付できませんでした。縮小した画像は次のフォルダにあります:";

}  // namespace kobanto::companion
