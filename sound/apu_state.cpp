// Sound-unit state.
