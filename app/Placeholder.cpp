namespace hoophop { void AppPlaceholder() {} }
