#pragma once
// The coin wallet: the balance, stored under "COINS" at every change, and a list told of each.
// The balance may go negative (a spend is never checked against it); it saturates at the ends
// of the int range instead of wrapping round.
//
// A claim survives a kill. Its coins are credited one by one as they land, so a game killed
// while they fly would lose the rest, and the victory screen that paid them never comes back.
// Before the first coin of a claim flies, the balance the claim ends at is stored under
// "COINS_CLAIM"; it is removed once the balance gets there. A start that finds it pays what had
// not landed, at once. Each store is whole (FilePreferences), so after a kill at any moment the
// balance plus what the next start pays is exactly what the claims had begun.
//
// So a landing coin needs no write of its own: while the stored claim answers for it, it waits
// for the next store (the next level's counter, the next claim, the end of the run), and a claim
// of 20 coins costs one store, not twenty. Every other change of the balance is stored by the end
// of its frame.
#include <glm/glm.hpp>

#include "game/foundation/base/Manager.h"
#include "game/foundation/helpers/CallbackList.h"
#include "game/foundation/helpers/PersistentInt.h"

namespace hoophop {

class CoinManager : public Manager<CoinManager> {
    HH_COMPONENT(CoinManager)
public:
    static constexpr const char* COINS_KEY = "COINS";
    static constexpr const char* CLAIM_KEY = "COINS_CLAIM";
    static constexpr int DEFAULT_AMOUNT = 500;
    // More coins than any claim flies are not paid from a stored claim (an edited save).
    static constexpr int MAX_CLAIM = 1000;

    CallbackList<> onCoinChange;
    PersistentInt coinCurrency{COINS_KEY, 0};

    int Coins() { return coinCurrency.Value(); }
    void EarnCoins(int coinIncrease);
    void SpendCoins(int coinDecrease);
    void EarnCoins() { EarnCoins(DEFAULT_AMOUNT); }
    void SpendCoins() { SpendCoins(DEFAULT_AMOUNT); }
    // Starts the coin fly-in; every coin that lands credits one.
    void EarnCoinFromPosition(int quantity, glm::vec3 position, bool isWorldPosition);

    void OnCreate() override;
    void DescribeOperations(engine::OperationTable& t) override;

private:
    using Due = engine::PreferencesStore::Due;
    void FinishClaimCutShort();
    void ChangeBalance(long long delta);
};

} // namespace hoophop
