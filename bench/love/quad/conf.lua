function love.conf(t)
  t.window.width = 1600; t.window.height = 900; t.window.vsync = 0
  t.modules.audio = false; t.modules.sound = false; t.modules.joystick = false
end
