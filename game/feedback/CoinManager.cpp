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
    long long missing = static_cast<long long>(prefs.GetInt(CLAIM_KEY)) - Coins();
    if (missing > MAX_CLAIM) {
        engine::Log::Error("Stored \"" + std::string(CLAIM_KEY) + "\" asks for " + std::to_string(missing) +
                           " coins, more than a claim pays (" + std::to_string(MAX_CLAIM) + "); not paid");
        prefs.DeleteKey(CLAIM_KEY);
        return;
    }
    // The save already holds what this pays (the claim's end balance), so nothing needs writing
    // now: the paid balance goes out with the next store, and a kill before it pays again from
    // the same claim, the same amount.
    if (missing > 0) {
        coinCurrency.Add(missing, Due::NextStore);
        engine::Log::Info("paid the " + std::to_string(missing) + " coins of a claim cut short");
        onCoinChange.Call();
    }
    prefs.DeleteKeyLater(CLAIM_KEY, Due::NextStore);
}

void CoinManager::EarnCoins(int coinIncrease) { ChangeBalance(coinIncrease); }

void CoinManager::SpendCoins(int coinDecrease) { ChangeBalance(-static_cast<long long>(coinDecrease)); }

void CoinManager::ChangeBalance(long long delta) {
    auto& prefs = engine::Platform::Prefs();
    const bool claimFlying = prefs.HasKey(CLAIM_KEY);
    const long long claimEnd = claimFlying ? prefs.GetInt(CLAIM_KEY) : 0;
    const long long before = Coins();
    // A coin of the claim in flight is already answered for by the stored claim: it is written
    // with the next store instead of rewriting the save as it lands. Any other change is stored
    // by the end of the frame, once however many come in it.
    const bool ofTheClaim = claimFlying && delta > 0 && before + delta <= claimEnd;
    const Due due = ofTheClaim ? Due::NextStore : Due::EndOfFrame;
    coinCurrency.Add(delta, due);
    const long long moved = Coins() - before;
    if (claimFlying) {
        if (moved < 0) {
            // A spend while coins fly lowers the claim's end too, or the next start would pay it back.
            prefs.SetIntLater(CLAIM_KEY, static_cast<int>(std::max<long long>(claimEnd + moved, INT_MIN)), due);
        } else if (Coins() >= claimEnd) {
            prefs.DeleteKeyLater(CLAIM_KEY, due);
        }
    }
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
