#pragma once

namespace platform::ui::detail {

// Thrown by DataExchange::Fail, caught by Dialog::UpdateData: the exchange stops there.
struct ExchangeStopped {};

} // namespace platform::ui::detail
