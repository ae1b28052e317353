/*
 * Looks up a message by id in a constant table, takes its Chinese or English wording as defaults,
 * and lets the text file override each string before a message box shows the result.
 * ShowDlgMessage drives this: FindMessage picks the row and ReadLine fetches the title and each
 * line. The language and the file path are taken from g_TextState as they stand; nothing here sets
 * them, so they must be set beforehand, as GetItemValues does for the path.
 */
#include "common/dlg_message.h"

#include <string>

#include "common/language_number.h"
#include "common/text_files.h"
#include "platform/ui/message_box.h"
#include "platform/win/format.h"

namespace {

struct Wording {
  const char16_t* title;
  const char16_t* firstLine;
  const char16_t* secondLine;  // null for a one-line message
};

struct Message {
  int id;
  UINT flags;
  Wording english;
  Wording chinese;
};

constexpr UINT kWarnOk = MB_OK | MB_ICONWARNING;
constexpr UINT kWarnYesNo = MB_YESNO | MB_ICONWARNING;

// Ids lie at least five apart, which leaves room for the line keys id + 1 and id + 2: message 555
// reads T555, I556 and I557. A new id must keep those numbers free.
constexpr Message kMessages[] = {
    {555, kWarnYesNo,
     {u"WARNING!", u"The current User Defined Paper Size will be changed with the new setting values.",
      u"Do you want to proceed?"},
     {u"警告!", u"当前用户定义的纸张大小将使用新的设置值进行更改.", u"你想继续吗?"}},
    {560, kWarnOk,
     {u"WARNING!", u"The maximum number is 5.", u"Please remove one."},
     {u"警告!", u"最多添加5个.", u"请删除一个."}},
    {565, kWarnYesNo,
     {u"WARNING!", u"Do you really want to delete this setting?", nullptr},
     {u"警告!", u"你真的想删除这个设置吗?", nullptr}},
    {570, kWarnOk,
     {u"ERROR!", u"The paper size could not be stored on the print server.",
      u"Its name must not be empty, nor name another paper size in capital or small letters."},
     {u"错误!", u"无法在打印服务器上保存该纸张大小.", u"名称不能为空, 也不能与其他纸张大小同名(不区分大小写)."}},
    {590, kWarnOk,
     {u"ERROR!", u"Please enter file name to be saved.", nullptr},
     {u"错误!", u"请输入要保存的文件名.", nullptr}},
    {605, kWarnYesNo,
     {u"ERROR!", u"You did not select the text or the file for a watermark.", u"Do you cancel a watermark function?"},
     {u"错误!", u"你没有为水印选择文本.", u"要取消水印功能吗?"}},
    {610, kWarnOk,
     {u"ERROR!", u"The watermark files could not be written; the files of the previous watermark are kept.",
      u"Please check the free disk space and try again, or cancel."},
     {u"错误!", u"无法写入水印文件, 原有水印的文件已保留.", u"请检查磁盘剩余空间后重试, 或者取消."}},
};

constexpr int kTitleUnits = 32;
constexpr int kLineUnits = 256;

const Message* FindMessage(int id) {
  for (const Message& message : kMessages) {
    if (message.id == id) return &message;
  }
  return nullptr;
}

std::u16string ReadLine(LPCWSTR format, int number, LPCWSTR defaultValue, DWORD units) {
  WCHAR key[16] = {};
  wsprintfW(key, format, number);
  std::u16string text(units, u'\0');
  ReadTextValue(g_TextState.textFilePath, SECTION_DLG_MSG, key, defaultValue, text.data(), units);
  // The string's own terminator behind the buffer bounds this length scan even when the value
  // fills all the units.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  return text;
}

}  // namespace

int ShowDlgMessage(int id) {
  const Message* message = FindMessage(id);
  if (message == nullptr) return 0;
  // Languages other than Chinese start from the English defaults; the text file can still replace
  // them line by line.
  const Wording& wording = g_TextState.configuredLanguage == LANGUAGE_CHINESE ? message->chinese : message->english;
  const std::u16string title = ReadLine(u"T%03d", id, wording.title, kTitleUnits);
  std::u16string text = ReadLine(u"I%03d", id + 1, wording.firstLine, kLineUnits) + u"\n";
  if (wording.secondLine != nullptr) text += ReadLine(u"I%03d", id + 2, wording.secondLine, kLineUnits) + u"\n";
  return MessageBoxW(nullptr, text.c_str(), title.c_str(), message->flags);
}
