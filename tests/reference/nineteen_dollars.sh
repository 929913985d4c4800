# Sourced by the scripts that play the long visit: nineteen_dollars DIR writes
# DIR/ACCOUNTS.DAT with ACE, password JACK and 19 dollars, who last saved on
# 28 May 2026.
nineteen_dollars() {
  {
    printf '\xff\xff'
    printf 'ACE\xff            '
    printf 'JACK\xff   '
    printf '\x13\x00\x00\x00'
    printf '\x03\x00'
    printf '\x14\x38\x16\x4a'
  } > "$1/ACCOUNTS.DAT"
}
