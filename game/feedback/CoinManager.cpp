/*
 * Changes the balance, then tells the listeners, and keeps the claim key in step with the coins in
 * flight. EarnCoinFromPosition raises the key before the fly-in starts, and each landing comes
 * back through EarnCoins, which drops the key once the balance reaches it.
 */
#include "game/feedback/CoinManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/feedback/CoinFeedback.h"

namespace hoophop {

void CoinManager::OnCreate() {
    Manager<CoinManager>::OnCreate();
    FinishClaimCutShort();
}

void CoinManager::FinishClaimCutShort() {
    auto& prefs = engine::Platform::Prefs();
    if (!prefs.HasKey(CLAIM_KEY)) return;
    // With 120 stored and a balance of 113, 7 coins are owed; zero or less pays nothing.
    long long missing = static_cast<long long>(prefs.GetInt(CLAIM_KEY)) - Coins();
    if (missing > MAX_CLAIM) {
        engine::Log::Error("Stored \"" + std::string(CLAIM_KEY) + "\" asks for " + std::to_string(missing) +
                           " coins, more than a claim pays (" + std::to_string(MAX_CLAIM) + "); not paid");
    } else if (missing > 0) {
        coinCurrency.Add(missing);
        engine::Log::Info("paid the " + std::to_string(missing) + " coins of a claim cut short");
        onCoinChange.Call();
    }
    // Removed after paying: a kill in between leaves a key the balance already meets, so the next
    // start pays nothing twice.
    prefs.DeleteKey(CLAIM_KEY);
}

void CoinManager::EarnCoins(int coinIncrease) {
    coinCurrency.Add(coinIncrease);
    auto& prefs = engine::Platform::Prefs();
    if (prefs.HasKey(CLAIM_KEY) && Coins() >= prefs.GetInt(CLAIM_KEY)) prefs.DeleteKey(CLAIM_KEY);
    onCoinChange.Call();
}

void CoinManager::SpendCoins(int coinDecrease) {
    // Widened before negating, since the lowest int has no positive counterpart.
    coinCurrency.Add(-static_cast<long long>(coinDecrease));
    onCoinChange.Call();
}

void CoinManager::EarnCoinFromPosition(int quantity, glm::vec3 position, bool isWorldPosition) {
    CoinFeedback& feedback = CoinFeedback::Instance().Unwrap();
    // As many as the fly-in will start: the request cut to the pool, then to its idle entries.
    int pool = feedback.PoolSize();
    // With a pool of 20 and 15 flying, a request for 10 counts as 5.
    int flying = std::min(std::clamp(quantity, 0, pool), pool - feedback.Flying());
    if (flying > 0) {
        auto& prefs = engine::Platform::Prefs();
        long long from = Coins();
        // A balance of 100 with a claim to 110 in flight and 5 new coins gives 115, not 105.
        if (prefs.HasKey(CLAIM_KEY)) from = std::max<long long>(from, prefs.GetInt(CLAIM_KEY)); // a claim still flying
        prefs.SetInt(CLAIM_KEY, static_cast<int>(std::min<long long>(from + flying, INT_MAX)));
    }
    feedback.EarnCoinFromPosition(quantity, position, isWorldPosition);
}

void CoinManager::DescribeOperations(engine::OperationTable& t) {
    t.AddInt("EarnCoins", [this](int n) { EarnCoins(n); });
    t.AddInt("SpendCoins", [this](int n) { SpendCoins(n); });
    t.Add("EarnDefault", [this] { EarnCoins(); });
    t.Add("SpendDefault", [this] { SpendCoins(); });
}

} // namespace hoophop
