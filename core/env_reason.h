// The words for a failure of the file layer (core/env.h), in either
// language, so that both front ends say the same: the first line names the
// file and what failed, the second says why.

#ifndef DOVRIN_CORE_ENV_REASON_H_
#define DOVRIN_CORE_ENV_REASON_H_

#include <string>
#include <string_view>

#include "core/env.h"
#include "core/messages.h"

namespace dovrin {

// Why `status` failed, in `language`, in UTF-8: the catalog's words for a
// reason it knows ("ファイルがありません"), else the system's own text after
// "システムのエラー: ". Empty when `status` gives no reason.
std::string FileFailureReason(const Status& status, TLanguage language);

// What failed, naming the file `shown` (as the front end shows a path):
// "ファイル … を作成できません", "ファイル … に書き込めません" or
// "ファイル … を読み込めません", by the failure's `code` (not kOk).
std::string FileFailureHeadline(Status::Code code, std::string_view shown,
                                TLanguage language);

// The whole message of a failed `status`, the one wording of both front
// ends: FileFailureHeadline, then FileFailureReason on a line of its own
// when there is one, passed through `show` when given (as a front end shows
// a text that is not its own, such as the system's).
std::string DescribeFileFailure(
    const Status& status, std::string_view shown, TLanguage language,
    std::string (*show)(std::string_view) = nullptr);

// The system's text for its error number `error` (Status::error()), in
// `language` where the system has it: on Windows FormatMessageW, in that
// language or else in the user's; on POSIX strerror. Empty for 0.
std::string SystemErrorText(int error, TLanguage language);

}  // namespace dovrin

#endif  // DOVRIN_CORE_ENV_REASON_H_
