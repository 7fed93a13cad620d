#pragma once
// The coin wallet: the balance, stored under "COINS" at every change, and a list told of each.
// The balance may go negative (a spend is never checked against it); it saturates at the ends
// of the int range instead of wrapping round.
#include <glm/glm.hpp>

#include "game/flow/helpers/CallbackList.h"
#include "game/flow/base/Manager.h"
#include "game/flow/helpers/PersistentInt.h"

namespace hoophop {

class CoinManager : public Manager<CoinManager> {
    HH_COMPONENT(CoinManager)
public:
    static constexpr const char* COINS_KEY = "COINS";
    static constexpr int DEFAULT_AMOUNT = 500;

    CallbackList<> onCoinChange;
    PersistentInt coinCurrency{COINS_KEY, 0};

    int Coins() { return coinCurrency.Value(); }
    void EarnCoins(int coinIncrease);
    void SpendCoins(int coinDecrease);
    void EarnCoins() { EarnCoins(DEFAULT_AMOUNT); }
    void SpendCoins() { SpendCoins(DEFAULT_AMOUNT); }
    // Starts the coin fly-in; every coin that lands credits one.
    void EarnCoinFromPosition(int quantity, glm::vec3 position, bool isWorldPosition);

    void DescribeOperations(engine::OperationTable& t) override;
};

} // namespace hoophop
