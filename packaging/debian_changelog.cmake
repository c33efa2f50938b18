# Run at install time (and so when cpack installs): writes the Debian changelog, dated now (or
# SOURCE_DATE_EPOCH), and compresses it without a time stamp of its own so the package is repeatable.
string(TIMESTAMP HIRARI_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${HIRARI_SOURCE}/packaging/changelog.Debian.in ${HIRARI_BINARY}/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nf ${HIRARI_BINARY}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
