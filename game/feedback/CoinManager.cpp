#include "game/feedback/CoinManager.h"

#include "game/feedback/CoinFeedback.h"

namespace hoophop {

void CoinManager::EarnCoins(int coinIncrease) {
    coinCurrency.Add(coinIncrease);
    onCoinChange.Call();
}

void CoinManager::SpendCoins(int coinDecrease) {
    coinCurrency.Add(-static_cast<long long>(coinDecrease));
    onCoinChange.Call();
}

void CoinManager::EarnCoinFromPosition(int quantity, glm::vec3 position, bool isWorldPosition) {
    CoinFeedback::Instance().Unwrap().EarnCoinFromPosition(quantity, position, isWorldPosition);
}

void CoinManager::DescribeOperations(engine::OperationTable& t) {
    t.AddInt("EarnCoins", [this](int n) { EarnCoins(n); });
    t.AddInt("SpendCoins", [this](int n) { SpendCoins(n); });
    t.Add("EarnDefault", [this] { EarnCoins(); });
    t.Add("SpendDefault", [this] { SpendCoins(); });
}

} // namespace hoophop
