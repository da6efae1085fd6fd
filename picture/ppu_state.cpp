// Picture-unit state records.
