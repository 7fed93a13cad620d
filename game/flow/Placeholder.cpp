namespace hoophop { void GamePlaceholder() {} }
