// SuperFX core.
