# Generated fonts: rules that write into ${CD_BUILD_ASSET_DIR} and hang off the 'assets' target.
